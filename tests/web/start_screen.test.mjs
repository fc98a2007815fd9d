// The browser build in headless Chromium shows the start screen: the page loads its data, the
// game starts, the connectivity probe to the page's own server passes and the start screen's
// buttons come up. Writes web-start.png into the build folder.
//   node start_screen.test.mjs BUILD_DIR
import assert from 'node:assert/strict';
import path from 'node:path';
import {colourCount, start, waitForLog} from './browser.mjs';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const b = await start(buildDir);
try {
  const {page, log} = b;
  await page.goto(b.url);
  assert.equal(await page.title(), 'Pilot Zarvok');
  assert.ok(await page.locator('link[rel="manifest"]').count(), 'the page names its web manifest');
  const manifest = await (await page.request.get(b.url + 'manifest.webmanifest')).json();
  assert.equal(manifest.name, 'Pilot Zarvok');

  await waitForLog(log, 'web: running');
  await waitForLog(log, 'scene: loaded Giris');
  assert.ok(!log.some((l) => /CheckInternet: no connection/.test(l)), `the probe failed:\n${log.join('\n')}`);
  // The loading overlay is gone once the data is in.
  await page.waitForFunction(() => document.getElementById('loading').hidden, null, {timeout: 30000});
  await page.waitForTimeout(1500);  // the probe's answer and a few frames

  const shot = path.join(buildDir, 'web-start.png');
  const png = await page.screenshot({path: shot});
  console.log(`screenshot: ${shot}`);
  // A drawn screen with text on it, not an empty canvas.
  const colours = await colourCount(page, png);
  assert.ok(colours > 20, `the screenshot looks blank (${colours} colours)`);
  const failures = log.filter((l) => /page error|Aborted|exception/i.test(l));
  assert.deepEqual(failures, [], `errors on the page:\n${log.join('\n')}`);
  console.log('1 passed, 0 failed');
} catch (e) {
  console.error(e.message || e);
  console.log(b.log.join('\n'));
  process.exitCode = 1;
} finally {
  await b.close();
}
