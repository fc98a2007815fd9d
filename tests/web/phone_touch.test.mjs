// A phone held sideways (844×390, touch, pixel ratio 3), in the browser: on every scene of the
// build list, and on each of its panels opened in turn, every control a finger can reach is at
// least 44×44 CSS px, lies wholly on the canvas and overlaps no other one. Read from the game's
// own layout (pz_controls), with the native check's idea of a panel and of what stays in reach
// over one (pz_panels; the panel's controls and the language switch). Every fault is printed as
// "SCENE [PANEL]: CONTROL is WxH" (or "is cut off at X,Y WxH", "overlaps OTHER"); the last line
// names the scenes that pass. Screenshots phone-touch-SCENE.png in the build folder.
//   node phone_touch.test.mjs BUILD_DIR SERVER_BIN [SCENE...]
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {waitForLog} from './browser.mjs';
import {controls, open, phone, run, serveBoard} from './phone.mjs';
import {faults} from './touch_rules.mjs';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const only = process.argv.slice(4);
const scenesDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../assets/scenes');
// The scenes a player can reach: those of the list whose file is there.
const shipped = JSON.parse(fs.readFileSync(path.join(scenesDir, 'build.json'), 'utf8')).scenes
  .filter((s) => fs.existsSync(path.join(scenesDir, `${s}.json`)))
  .filter((s) => only.length === 0 || only.includes(s));

// Loads `scene` afresh and lets it run a few frames.
async function load(page, scene) {
  page.log.length = 0;
  const ok = await page.evaluate((s) => Module.ccall('pz_load_scene', 'number', ['string'], [s]), scene);
  if (!ok) throw new Error(`${scene} does not load:\n${page.log.join('\n')}`);
  await waitForLog(page.log, `scene: loaded ${scene}`, 10000);
  const n = await page.evaluate(() => Module.pzFrames);
  await page.waitForFunction((m) => Module.pzFrames > m + 3, n);
}

const board = await serveBoard(buildDir, process.argv[3]);
const browser = await phone();
await run('phone_touch', async () => {
  const page = await browser.page();
  await open(page, board.url);
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {w: Math.min(r.width, innerWidth), h: Math.min(r.height, innerHeight)};
  });
  const failing = [], passing = [];
  let panelsSeen = 0;
  for (const scene of shipped) {
    const found = [];
    await load(page, scene);
    found.push(...faults(await controls(page), null, canvas).map((f) => `${scene}: ${f}`));
    await page.screenshot({path: path.join(buildDir, `phone-touch-${scene}.png`)});
    const panels = JSON.parse(await page.evaluate(() => Module.ccall('pz_panels', 'string', [], [])));
    panelsSeen += panels.length;
    for (const panel of panels) {
      await load(page, scene);
      if (!(await page.evaluate((p) => Module.ccall('pz_open_panel', 'number', ['string'], [p]), panel)))
        throw new Error(`${scene}: no panel ${panel}`);
      await page.waitForTimeout(1500);  // some panels slide in, after a moment
      const shown = await controls(page);
      // A dialog always has a way out; none shown means it did not open.
      if (!shown.some((c) => c.path.startsWith(panel + '/'))) throw new Error(`${scene}: ${panel} shows no control`);
      found.push(...faults(shown, panel, canvas).map((f) => `${scene} [${panel}]: ${f}`));
    }
    (found.length ? failing : passing).push(scene);
    for (const f of found) console.log(f);
  }
  if (only.length === 0 && panelsSeen === 0) throw new Error('no shipped scene has a panel: pz_panels finds none');
  console.log(`phone_touch: ${passing.length} of ${shipped.length} scenes pass: ${passing.join(', ') || 'none'}`);
  if (failing.length) throw new Error(`controls too small, cut off or overlapping on ${failing.join(', ')}`);
}, [() => browser.close(), () => board.close()]);
