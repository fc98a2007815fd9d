// Shared by the browser tests: the build served on loopback and Debian's chromium, headless,
// driven by Playwright's library (no browser download).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {serve} from './static_server.mjs';

export const SKIP = 77;

// A test that cannot run here is skipped, unless the run says the browser build is there
// (PZ_WEB_REQUIRED=1, as CI does after building it): then a missing piece is a failure.
export function skip(why) {
  if (process.env.PZ_WEB_REQUIRED === '1') {
    console.error(`the browser build is required here, but ${why}`);
    process.exit(1);
  }
  console.log(`skipped: ${why}`);
  process.exit(SKIP);
}

export async function loadPlaywright() {
  try {
    return await import('playwright-core');
  } catch {
    skip('playwright-core is not installed (scripts/setup-web installs it)');
  }
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {}
  }
  skip('no chromium on PATH (scripts/setup-web installs it)');
}

// `port`: the same one again for a restart, as the browser keeps storage per origin.
export async function start(buildDir, {viewport = {width: 1280, height: 720}, mobile = false, userDataDir, port = 0} = {}) {
  if (!fs.existsSync(path.join(buildDir, 'index.html'))) skip(`no browser build in ${buildDir} (make web)`);
  const {chromium} = await loadPlaywright();
  const server = await serve(buildDir, port);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const options = {executablePath: chromiumPath(), headless: true, args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader']};
  const contextOptions = {viewport, hasTouch: mobile, isMobile: mobile, deviceScaleFactor: 1};
  let browser, context;
  if (userDataDir) {
    context = await chromium.launchPersistentContext(userDataDir, {...options, ...contextOptions});
  } else {
    browser = await chromium.launch(options);
    context = await browser.newContext(contextOptions);
  }
  const page = context.pages()[0] || (await context.newPage());
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`page error: ${e.message}`));
  return {
    page, url, log, context, port: server.address().port,
    async close() {
      await context.close();
      if (browser) await browser.close();
      await new Promise((r) => server.close(r));
    },
  };
}

// Waits until a console line contains `part`; fails with the log so far.
export async function waitForLog(log, part, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (log.some((l) => l.includes(part))) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no "${part}" in the page's log within ${timeoutMs} ms:\n${log.join('\n')}`);
}

// How many distinct colours a PNG holds (decoded by the page itself), to tell a drawn screen
// from a blank one.
export async function colourCount(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}
