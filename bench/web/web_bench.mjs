// The browser build on a phone (844x390, touch, pixel ratio 3) in headless Chromium, served by
// the leaderboard server (--web): bytes over the wire on a first visit and a second one, the
// first frame after navigation on loopback and on an emulated 4G phone (9 Mbit/s, 170 ms,
// CPU x4), frames a second in level 1 and GEZI at CPU x4, and the renderer process's memory in
// level 1. Goals (not enforced): first visit <= 3.0 MB, second <= 50 KB, first frame <= 4 s,
// >= 58 frames a second.
//   node bench/web/web_bench.mjs WEB_BUILD SERVER_BIN
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const tests = path.join(here, '../../tests/web');
const {serveBoard, phone, open} = await import(path.join(tests, 'phone.mjs'));
const {waitForLog} = await import(path.join(tests, 'browser.mjs'));

const buildDir = path.resolve(process.argv[2] || 'build-web');
const board = await serveBoard(buildDir, process.argv[3]);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

// Bytes the network carried for one navigation (headers and bodies, as compressed).
async function visitBytes(page, url, scene = 'Giris') {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await open(page, url, scene);
  await page.waitForTimeout(2000);  // the worker's own fetches
  await cdp.detach();
  return bytes;
}

async function firstFrame(page, url, throttle) {
  const cdp = await page.context().newCDPSession(page);
  if (throttle) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      {offline: false, latency: 170, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8});
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  }
  await open(page, url);
  const ms = await page.evaluate(() => Module.pzFirstFrameMs);
  await cdp.detach();
  return ms;
}

async function fps(page, url, scene) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  await open(page, url + '?scene=' + scene, scene);
  await page.waitForTimeout(10000);  // the pixel ratio's cap settles (it steps down while frames are slow)
  const a = await page.evaluate(() => [Module.pzFrames, performance.now()]);
  await page.waitForTimeout(5000);
  const b = await page.evaluate(() => [Module.pzFrames, performance.now(), Module.pzPixelRatio]);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  await cdp.detach();
  const chosen = page.log.map((l) => /render: the (\w+) renderer/.exec(l)).find(Boolean);
  return {fps: (b[0] - a[0]) / ((b[1] - a[1]) / 1000), ratio: `${b[2]}, ${chosen ? chosen[1] : '?'}`};
}

// The largest resident set among the renderer processes of the browser using `profile`.
function rendererRss(profile) {
  const rows = execFileSync('ps', ['-eo', 'pid=,ppid=,rss=,args='], {encoding: 'utf8'}).split('\n')
    .filter(Boolean).map((l) => {
      const [pid, ppid, rss, ...args] = l.trim().split(/\s+/);
      return {pid, ppid, rss: Number(rss), args: args.join(' ')};
    });
  const ours = new Set(rows.filter((r) => r.args.includes(`--user-data-dir=${profile}`) && !r.args.includes('--type=')).map((r) => r.pid));
  for (let grew = true; grew;) {
    grew = false;
    for (const r of rows) if (ours.has(r.ppid) && !ours.has(r.pid)) { ours.add(r.pid); grew = true; }
  }
  return 1024 * Math.max(0, ...rows.filter((r) => ours.has(r.pid) && r.args.includes('--type=renderer')).map((r) => r.rss));
}

try {
  {
    const b = await phone();
    const page = await b.page();
    const first = await visitBytes(page, board.url);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, {timeout: 60000});
    await page.close();  // one tab writes the save: the second visit is a new one
    const again = await b.page();
    const second = await visitBytes(again, board.url);
    console.log(`web: first visit ${mb(first)} (goal <= 3.0 MB), second visit ${(second / 1000).toFixed(1)} KB (goal <= 50 KB)`);
    await b.close();
  }
  {
    const b = await phone();
    const loop = await firstFrame(await b.page(), board.url, false);
    await b.close();
    const c = await phone();
    const slow = await firstFrame(await c.page(), board.url, true);
    await c.close();
    console.log(`web: first frame ${(loop / 1000).toFixed(2)} s on loopback, ${(slow / 1000).toFixed(2)} s on 4G at CPU x4 (goal <= 4 s)`);
  }
  {
    const b = await phone();
    const page = await b.page();
    const level = await fps(page, board.url, '1');
    const rss = rendererRss(b.profile);
    const gezi = await fps(page, board.url, 'GEZI');
    console.log(`web: ${level.fps.toFixed(1)} frames a second in level 1 (pixel ratio ${level.ratio}), ` +
      `${gezi.fps.toFixed(1)} in GEZI (pixel ratio ${gezi.ratio}) at CPU x4 (goal >= 58)`);
    console.log(`web: renderer process ${mb(rss)} in level 1`);
    await b.close();
  }
} finally {
  await board.close();
}
