// A phone held both ways: upright, the start screen, the main menu and level 1 each show the
// turn card in the chosen language with the game stopped under it, and turning the phone goes
// on where it was; sideways the canvas's backing store is its CSS size times the (capped) pixel
// ratio; the back gesture is Esc and stays on the page; sound suspended by the phone comes back
// at the next touch. Screenshots phone-*.png in the build folder.
//   node phone_shape.test.mjs BUILD_DIR SERVER_BIN
import assert from 'node:assert/strict';
import path from 'node:path';
import {waitForLog} from './browser.mjs';
import {LANDSCAPE, PORTRAIT, controls, open, phone, run, serveBoard, tap} from './phone.mjs';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const board = await serveBoard(buildDir, process.argv[3]);
const browser = await phone();
const shot = (page, name) => page.screenshot({path: path.join(buildDir, `phone-${name}.png`)});
const frames = (page) => page.evaluate(() => Module.pzFrames || 0);

await run('phone_shape', async () => {
  const page = await browser.page();
  await open(page, board.url);
  await page.waitForTimeout(1000);

  // The code and data are asked for with the page (preloaded), once each.
  const loads = await page.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => ({name: e.name.split('/').pop(), start: e.startTime, end: e.responseEnd})));
  const script = loads.find((l) => /^index\.\w+\.js$/.test(l.name));
  for (const ext of ['wasm', 'data']) {
    const got = loads.filter((l) => l.name.endsWith('.' + ext));
    assert.equal(got.length, 1, `index.*.${ext} fetched once: ${JSON.stringify(loads)}`);
    assert.ok(got[0].start < script.end, `index.*.${ext} asked for before index.js has come`);
  }

  // (7) sharp: the backing store at the ratio, capped.
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio, ratio: Module.pzPixelRatio};
  });
  assert.equal(size.dpr, 3);
  // Capped at 2, and lower (by halves, to 1) only while frames come slow.
  assert.ok([2, 1.5, 1].includes(size.ratio), `ratio ${size.ratio}`);
  if (size.ratio < 2) assert.ok(page.log.some((l) => l.includes('pixel ratio capped at')), 'a lower cap is logged');
  assert.equal(size.w, Math.round(size.cssW * size.ratio));
  assert.equal(size.h, Math.round(size.cssH * size.ratio));
  await shot(page, 'start-844x390');

  // (1) upright: the card, the game stopped; sideways: it goes on.
  async function turnAndBack(name) {
    await page.setViewportSize(PORTRAIT);
    await page.waitForFunction(() => !document.getElementById('card').hidden && document.getElementById('card').dataset.kind === 'turn');
    const title = await page.locator('#card h1').textContent();
    assert.match(title, /Telefonunu yan çevir/, 'the card speaks the chosen language (Turkish by default)');
    await shot(page, `${name}-turn-390x844`);
    const stopped = await frames(page);
    await page.waitForTimeout(500);
    assert.equal(await frames(page), stopped, `${name}: the game is stopped under the card`);
    await page.setViewportSize(LANDSCAPE);
    await page.waitForFunction(() => document.getElementById('card').hidden);
    await page.waitForFunction((n) => (Module.pzFrames || 0) > n + 10, stopped);
    const c = await page.evaluate(() => ({w: document.getElementById('canvas').width,
      h: document.getElementById('canvas').height, r: Module.pzPixelRatio}));
    assert.deepEqual({w: c.w, h: c.h}, {w: Math.round(LANDSCAPE.width * c.r), h: Math.round(LANDSCAPE.height * c.r)},
      `${name}: sideways again at the ratio`);
  }
  await turnAndBack('start');
  await page.waitForTimeout(500);
  await tap(page, 'Canvas/PlayBtn');
  await waitForLog(page.log, 'scene: loaded AnaMenu', 10000);
  await page.waitForTimeout(500);
  await turnAndBack('menu');
  await shot(page, 'menu-844x390');
  await tap(page, 'Canvas/OynaBtn');
  await waitForLog(page.log, 'scene: loaded LevellerMenu', 10000);
  await page.waitForTimeout(500);
  await tap(page, 'Canvas/Levels/1');
  await waitForLog(page.log, 'scene: loaded 1', 10000);
  await page.waitForTimeout(500);
  await turnAndBack('level1');
  await shot(page, 'level1-844x390');

  // The back gesture: the page stays, and the game got Esc (a level pauses, once past its
  // start countdown).
  await page.waitForTimeout(2500);
  const before = page.url();
  await page.goBack();
  await page.waitForFunction(() => (Module.pzBacks || 0) > 0);
  await page.waitForTimeout(500);
  assert.equal(page.url(), before, 'going back stays on the page');
  const shown = (await controls(page)).map((c) => c.path);
  assert.ok(shown.some((p) => p.endsWith('OptionsPanel/Devam')), `Esc opened the pause panel: ${shown.join(', ')}`);
  await shot(page, 'level1-back-844x390');

  // Sound the phone suspended comes back at the next touch.
  const state = await page.evaluate(async () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return 'none';
    await ctx.suspend();
    return ctx.state;
  });
  if (state !== 'none') {
    assert.equal(state, 'suspended');
    await page.touchscreen.tap(10, 200);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, {timeout: 5000});
  } else {
    console.log('no audio context in this browser: the sound check is left out');
  }
}, [() => browser.close(), () => board.close()]);
