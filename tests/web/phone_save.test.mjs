// The save on a phone's browser: a second page of the game on the same profile says the game is
// open elsewhere and writes nothing until it takes over, and then has the first's coins while
// the first stops and says so; a reload with the network off starts the game from the service
// worker's copy; with the browser's storage blocked, or in a private window, a notice says
// progress will not be kept. Screenshots phone-elsewhere.png, phone-taken-over.png,
// phone-offline.png, phone-storage.png, phone-private.png.
//   node phone_save.test.mjs BUILD_DIR SERVER_BIN
import assert from 'node:assert/strict';
import path from 'node:path';
import {waitForLog} from './browser.mjs';
import {open, phone, run, savedInt, serveBoard, tap} from './phone.mjs';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const board = await serveBoard(buildDir, process.argv[3]);
const browser = await phone();
const privateWindow = await phone({incognito: true});
const shot = (page, name) => page.screenshot({path: path.join(buildDir, `phone-${name}.png`)});

await run('phone_save', async () => {
  // (4) One writer: the first page is on the catalogue.
  const first = await browser.page();
  await open(first, board.url + '?scene=Menu', 'Menu');
  await first.waitForTimeout(500);

  const second = await browser.page();
  second.log.length = 0;
  await second.goto(board.url);
  await second.waitForFunction(() => document.getElementById('card').dataset.kind === 'elsewhere' &&
    !document.getElementById('card').hidden, null, {timeout: 30000});
  assert.match(await second.locator('#card h1').textContent(), /başka bir sekmede/);
  assert.ok(!second.log.some((l) => l.includes('scene: loaded')), 'the second page does not start the game');
  await shot(second, 'elsewhere');

  // The first goes on writing meanwhile: the gift it takes now is handed over.
  assert.equal(await savedInt(first, 'Coin'), 0);
  await tap(first, 'Canvas/HediyeBtn');
  await first.waitForFunction(() => Module.ccall('pz_saved_int', 'number', ['string'], ['Coin']) === 1000);
  await second.locator('#card button').tap();
  await waitForLog(second.log, 'scene: loaded Giris');
  assert.equal(await savedInt(second, 'Coin'), 1000, 'the first page\'s coins are in the second');
  await first.waitForFunction(() => document.getElementById('card').dataset.kind === 'takenOver' &&
    !document.getElementById('card').hidden);
  assert.equal(await first.evaluate(() => Module.pzWriter), false, 'the first page stopped writing');
  await shot(first, 'taken-over');
  assert.match(await first.locator('#card button').textContent(), /Burada yeniden aç/, 'the first can ask it back');
  await first.close();

  // (5) Offline after the first visit: the worker's copy starts the game.
  // The worker takes over the open page once its cache is whole.
  await second.waitForFunction(() => !!navigator.serviceWorker.controller, null, {timeout: 60000});
  await browser.context.setOffline(true);
  await open(second, board.url);
  await waitForLog(second.log, 'web: running');
  assert.equal(await savedInt(second, 'Coin'), 1000, 'offline, the save is there too');
  await second.waitForTimeout(1500);
  await shot(second, 'offline');
  await browser.context.setOffline(false);
  await second.close();

  // (6) Storage blocked: the browser refuses IndexedDB; the game plays and says so.
  const blocked = await browser.page();
  await blocked.addInitScript(() => {
    const refuse = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    Object.defineProperty(window, 'indexedDB', {value: {open: refuse, deleteDatabase: refuse}, configurable: true});
  });
  await open(blocked, board.url);
  await waitForLog(blocked.log, 'store notice: browserStorage');
  await blocked.waitForTimeout(800);
  await shot(blocked, 'storage');
  assert.equal(await blocked.evaluate(() => Module.pzStorageNotice), 'browserStorage', 'blocked is not called private');
  await blocked.close();

  // A normal window with working storage is not taken for a private one.
  const plain = await browser.page();
  await open(plain, board.url);
  await plain.waitForTimeout(1500);
  assert.ok(!plain.log.some((l) => l.includes('store notice:')), `no notice in a normal window:\n${plain.log.join('\n')}`);
  await plain.close();

  // (6) A private window: Chromium's incognito context reports a normal profile's quota, so the
  // small quota other browsers give a private window is handed to it here. The notice comes once
  // a visit, in the chosen language.
  const priv = await privateWindow.page();
  await priv.addInitScript(() => {
    navigator.storage.estimate = () => Promise.resolve({quota: 100e6, usage: 0});
  });
  await open(priv, board.url);
  await waitForLog(priv.log, 'store notice: browserPrivate: Gizli pencerede oynuyorsun');
  await priv.waitForTimeout(800);
  await shot(priv, 'private');
  await tap(priv, 'Canvas/DilSecimi/EN');
  await priv.waitForFunction(() => Module.ccall('pz_language', 'string', [], []) === 'en');
  const flushes = await priv.evaluate(() => { Module._pz_save_now(); return Module.pzFlushes || 0; });
  await priv.waitForFunction((n) => Module.pzFlushes > n, flushes);
  await priv.waitForTimeout(1000);
  assert.equal(priv.log.filter((l) => l.includes('store notice:')).length, 1, 'once a visit');
  await open(priv, board.url);
  await waitForLog(priv.log, 'store notice: browserPrivate: This is a private window');
}, [() => browser.close(), () => privateWindow.close(), () => board.close()]);
