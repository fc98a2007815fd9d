// Shared by the phone tests: the served build (BUILD/site) copied into a scratch folder with
// the test's codes, served by the real leaderboard server on loopback, and pages of Debian's
// chromium emulating a phone (touch only, pixel ratio 3), headless.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromiumPath, loadPlaywright, skip, waitForLog} from './browser.mjs';

export const LANDSCAPE = {width: 844, height: 390};
export const PORTRAIT = {width: 390, height: 844};
export const PRIVATE = 'Pr1vate_code_for_web_tests_0123456789abcdefg';
export const PUBLIC = 'abcdef0123456789abcdef01';

// The leaderboard server with --web over a copy of the site; `.url`, `.dir`, `.close()`.
export async function serveBoard(buildDir, serverBin) {
  const site = path.join(buildDir, 'site');
  if (!fs.existsSync(path.join(site, 'index.html'))) skip(`no served build in ${site} (make web)`);
  if (!serverBin || !fs.existsSync(serverBin)) skip(`no leaderboard server at ${serverBin}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pz-phone-'));
  const web = path.join(dir, 'site');
  fs.cpSync(site, web, {recursive: true});
  fs.writeFileSync(path.join(web, 'local-settings.json'), JSON.stringify({publicCode: PUBLIC, privateCode: PRIVATE}));
  const proc = spawn(serverBin, ['--host', '127.0.0.1', '--port', '0', '--db', path.join(dir, 'scores.db'),
    '--web', web, '--rate', '1000'], {env: {...process.env, PZ_LB_PRIVATE_CODE: PRIVATE, PZ_LB_PUBLIC_CODE: PUBLIC},
    stdio: ['ignore', 'pipe', 'pipe']});
  const url = await new Promise((resolve, reject) => {
    let out = '';
    proc.stdout.on('data', (d) => {
      out += d;
      const m = /listening on (http:\/\/[0-9.]+:\d+)/.exec(out);
      if (m) resolve(m[1] + '/');
    });
    proc.stderr.on('data', (d) => process.stderr.write(d));
    proc.on('exit', (code) => reject(new Error(`the leaderboard server exited (${code})`)));
  });
  return {
    url, dir, web,
    async close() {
      proc.kill('SIGTERM');
      await new Promise((r) => proc.once('exit', r));
      fs.rmSync(dir, {recursive: true, force: true});
    },
  };
}

// A phone browser (one profile; pages share its storage). `options.args` adds switches;
// `incognito` gives a private window's context (storage in memory, gone when it closes).
export async function phone({viewport = LANDSCAPE, userDataDir, args = [], contextOptions = {}, incognito = false} = {}) {
  const {chromium} = await loadPlaywright();
  const launch = {executablePath: chromiumPath(), headless: true,
    args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', ...args]};
  const ctx = {viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 3, ...contextOptions};
  const profile = incognito ? null : userDataDir || fs.mkdtempSync(path.join(os.tmpdir(), 'pz-phone-profile-'));
  let browser = null, context;
  if (incognito) {
    browser = await chromium.launch(launch);
    context = await browser.newContext(ctx);
  } else {
    context = await chromium.launchPersistentContext(profile, {...launch, ...ctx});
  }
  return {
    context, profile,
    async page() {
      const page = await context.newPage();
      const log = [];
      page.on('console', (m) => log.push(m.text()));
      page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
      page.log = log;
      return page;
    },
    async close() {
      await context.close();
      if (browser) await browser.close();
      if (profile && !userDataDir) fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// Opens `url` and waits until scene `scene` has loaded and the loading card is gone.
export async function open(page, url, scene = 'Giris') {
  page.log.length = 0;
  await page.goto(url);
  await waitForLog(page.log, `scene: loaded ${scene}`);
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, {timeout: 30000});
}

// The controls on screen, from the game's own layout, in CSS pixels.
export function controls(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('pz_controls', 'string', [], [])));
}

// A finger's tap on the control at `path` (its centre).
export async function tap(page, controlPath) {
  const c = (await controls(page)).find((x) => x.path === controlPath);
  if (!c) throw new Error(`no control ${controlPath} on screen: ${(await controls(page)).map((x) => x.path).join(', ')}`);
  await page.touchscreen.tap(c.x + c.w / 2, c.y + c.h / 2);
}

export const savedInt = (page, key) => page.evaluate((k) => Module.ccall('pz_saved_int', 'number', ['string'], [k]), key);

// Runs `body` and prints the plain closing line; a failure prints the page logs given.
export async function run(name, body, cleanups) {
  try {
    await body();
    console.log(`${name}: 1 passed, 0 failed`);
  } catch (e) {
    console.error(e.stack || e.message || e);
    process.exitCode = 1;
  } finally {
    for (const c of cleanups) await c().catch(() => {});
  }
}
