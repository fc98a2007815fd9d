// What counts as a fault of a phone's touch targets, as the native check has it
// (tests/progress/touch_targets_test.cpp): under 44×44 CSS px, past the canvas's edge, or over
// another control (a control and one inside it are not an overlap). Over an open panel only
// its own controls and the language switch are in reach.
const FINGER = 44;
const round = (v) => Math.round(v);
const size = (c) => `${round(c.w)}x${round(c.h)}`;
const within = (a, b) => a === b || a.startsWith(b + '/');

// What is wrong with the controls `shown` (pz_controls) a finger can reach over `panel` (a
// path, or null), on a canvas of `canvas.w`×`canvas.h`: one line each.
export function faults(shown, panel, canvas) {
  const reach = shown.filter((c) => !panel || within(c.path, panel) || c.languageSwitch);
  const out = [];
  reach.forEach((c, i) => {
    if (c.w < FINGER - 0.5 || c.h < FINGER - 0.5) out.push(`${c.path} is ${size(c)}`);
    if (c.x < -0.5 || c.y < -0.5 || c.x + c.w > canvas.w + 0.5 || c.y + c.h > canvas.h + 0.5)
      out.push(`${c.path} is cut off at ${round(c.x)},${round(c.y)} ${size(c)}`);
    for (const q of reach.slice(i + 1)) {
      if (within(c.path, q.path) || within(q.path, c.path)) continue;
      const ox = Math.min(c.x + c.w, q.x + q.w) - Math.max(c.x, q.x);
      const oy = Math.min(c.y + c.h, q.y + q.h) - Math.max(c.y, q.y);
      if (ox > 0.5 && oy > 0.5) out.push(`${c.path} overlaps ${q.path}`);
    }
  });
  return out;
}

