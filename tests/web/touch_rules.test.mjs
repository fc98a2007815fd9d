// The rules of the phone's touch check on small made-up layouts: each kind of fault is found,
// and what the native check lets pass (a control inside another, what lies outside an open
// panel, the language switch over one) is let pass here too.
//   node touch_rules.test.mjs
import assert from 'node:assert/strict';
import {faults} from './touch_rules.mjs';

const canvas = {w: 844, h: 390};
const at = (path, x, y, w = 84, h = 84, languageSwitch = false) => ({path, x, y, w, h, languageSwitch});

const cases = [
  ['apart and big enough', [at('A', 0, 0), at('B', 100, 0)], null, []],
  ['too narrow', [at('A', 0, 0, 43, 84)], null, ['A is 43x84']],
  ['too low', [at('A', 0, 0, 84, 30)], null, ['A is 84x30']],
  ['just a finger wide', [at('A', 0, 0, 44, 44)], null, []],
  ['past the right edge', [at('A', 800, 0)], null, ['A is cut off at 800,0 84x84']],
  ['past the bottom', [at('A', 0, 350)], null, ['A is cut off at 0,350 84x84']],
  ['left of the canvas', [at('A', -10, 0)], null, ['A is cut off at -10,0 84x84']],
  ['overlapping', [at('A', 0, 0), at('B', 50, 50)], null, ['A overlaps B']],
  ['touching edges', [at('A', 0, 0), at('B', 84, 0)], null, []],
  ['one inside the other', [at('P/A', 0, 0), at('P/A/B', 10, 10)], null, []],
  ['a name that only starts alike', [at('P/A', 0, 0), at('P/AB', 10, 10)], null, ['P/A overlaps P/AB']],
  ['under a panel only its controls', [at('Back', 0, 0, 20, 20), at('Panel', 0, 0, 400, 300), at('Panel/Close', 10, 10)],
    'Panel', []],
  ['the language switch stays in reach', [at('Tr', 0, 0, 30, 30, true), at('Panel/Close', 100, 0)], 'Panel', ['Tr is 30x30']],
  ['a panel\'s own faults', [at('Panel/Close', 0, 0, 84, 30)], 'Panel', ['Panel/Close is 84x30']],
];
for (const [name, shown, panel, want] of cases) assert.deepEqual(faults(shown, panel, canvas), want, name);
console.log(`touch_rules: ${cases.length} passed, 0 failed`);
