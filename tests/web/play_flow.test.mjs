// A phone-sized, touch-only run in headless Chromium: taps from the start screen to the main
// menu, the level select and level 1, flaps, and waits for the crash's game-over panel, where
// a rewarded test video earns gold. The gold total and the death counter the crash saves must
// still be there after a reload and after the browser is closed and started again on the same
// profile. Writes web-level1.png and web-gameover.png.
//   node play_flow.test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {start, waitForLog} from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const buildDir = path.resolve(process.argv[2] || 'build-web');
const viewport = {width: 844, height: 390};  // a phone held sideways

// The screen point of a UI element, from its scene file (the same layout the game uses).
function point(scene, entity) {
  const out = execFileSync('python3', [path.join(root, 'tests/e2e/ui_point.py'), sceneFile(scene), entity,
    `${viewport.width}x${viewport.height}`], {encoding: 'utf8'});
  const [x, y] = out.trim().split(/\s+/).map(Number);
  return {x, y};
}

// A scene file, or a template (one entity) laid out as a scene of its own.
function sceneFile(name) {
  const scene = path.join(root, 'assets/scenes', name + '.json');
  if (fs.existsSync(scene)) return scene;
  const template = JSON.parse(fs.readFileSync(path.join(root, 'assets/templates', name + '.json'), 'utf8'));
  const out = path.join(profile, name + '.scene.json');
  fs.writeFileSync(out, JSON.stringify({version: 1, entities: [template.entity]}));
  return out;
}

const savedInt = (page, key) => page.evaluate((k) => Module.ccall('pz_saved_int', 'number', ['string'], [k]), key);

async function tap(page, scene, entity) {
  const p = point(scene, entity);
  await page.touchscreen.tap(p.x, p.y);
}

// From the start screen to level 1; returns the death count the level read from the save.
async function toLevel1(b) {
  const {page, log} = b;
  log.length = 0;
  await page.goto(b.url);
  await waitForLog(log, 'scene: loaded Giris');
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, {timeout: 30000});
  await page.waitForTimeout(1000);  // the probe's answer shows the buttons
  await tap(page, 'Giris', 'Canvas/PlayBtn');
  await waitForLog(log, 'scene: loaded AnaMenu', 10000);
  await page.waitForTimeout(500);
  await tap(page, 'AnaMenu', 'Canvas/OynaBtn');
  await waitForLog(log, 'scene: loaded LevellerMenu', 10000);
  await page.waitForTimeout(500);
  await tap(page, 'LevellerMenu', 'Canvas/Levels/1');
  await waitForLog(log, 'scene: loaded 1', 10000);
  await waitForLog(log, 'ReklamKayit:', 10000);
  return Number(/ReklamKayit:(\d+)/.exec(log.find((l) => l.startsWith('ReklamKayit:')))[1]);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pz-web-profile-'));
let b;
try {
  b = await start(buildDir, {viewport, mobile: true, userDataDir: profile});
  const before = await toLevel1(b);
  // A few flaps, then none: the pilot falls and crashes.
  for (let i = 0; i < 4; ++i) {
    await b.page.touchscreen.tap(viewport.width / 2, viewport.height / 2);
    await b.page.waitForTimeout(350);
  }
  await b.page.screenshot({path: path.join(buildDir, 'web-level1.png')});
  const flushes = await b.page.evaluate(() => Module.pzFlushes || 0);
  // The crash saves the death counter: the save is copied to the browser's storage after it.
  await b.page.waitForFunction((n) => (Module.pzFlushes || 0) > n, flushes, {timeout: 90000});
  await b.page.waitForTimeout(1000);
  await b.page.screenshot({path: path.join(buildDir, 'web-gameover.png')});
  console.log(`store copied out in ${await b.page.evaluate(() => Module.pzLastFlushMs.toFixed(1))} ms`);

  // The game-over panel's rewarded video: watched to the end, closed with its X, paid in gold.
  const goldBefore = await savedInt(b.page, 'AltinToplam_KayitDosyasi');
  await tap(b.page, 'FlyingCanvas', 'Canvas/GameOverPanel/OdulAltin');
  await b.page.waitForFunction((before) => Module.ccall('pz_saved_int', 'number', ['string'],
    ['AltinToplam_KayitDosyasi']) > before, goldBefore, {timeout: 30000, polling: 250});
  const side = Math.round(Math.max(32, viewport.height * 0.09)), margin = Math.round(viewport.height * 0.03);
  await b.page.touchscreen.tap(viewport.width - margin - side / 2, margin + side / 2);
  await b.page.waitForTimeout(1000);  // the frame with the gold's commit has copied the save out
  const gold = await savedInt(b.page, 'AltinToplam_KayitDosyasi');

  const afterReload = await toLevel1(b);
  assert.equal(afterReload, before + 1, 'the saved death counter survives a reload');
  assert.equal(await savedInt(b.page, 'AltinToplam_KayitDosyasi'), gold, 'the gold survives a reload');
  const port = b.port;
  await b.close();

  b = await start(buildDir, {viewport, mobile: true, userDataDir: profile, port});
  const afterRestart = await toLevel1(b);
  assert.equal(afterRestart, before + 1, 'the saved death counter survives a browser restart');
  assert.equal(await savedInt(b.page, 'AltinToplam_KayitDosyasi'), gold, 'the gold survives a browser restart');
  console.log(`gold ${goldBefore} -> ${gold}, kept across a reload and a restart`);
  console.log('1 passed, 0 failed');
} catch (e) {
  console.error(e.message || e);
  if (b) console.log(b.log.join('\n'));
  process.exitCode = 1;
} finally {
  if (b) await b.close().catch(() => {});
  fs.rmSync(profile, {recursive: true, force: true});
}
