// A nickname typed with the phone's keyboard: a tap on the leaderboard's name field focuses a
// real text element of the page over it, typed text (Turkish letters) reaches the game's field,
// the keyboard's done key ends the edit, and the score goes to the server that served the page,
// whose ranking then holds the name. Screenshots phone-nick-typing.png, phone-board.png.
//   node phone_nick.test.mjs BUILD_DIR SERVER_BIN
import assert from 'node:assert/strict';
import path from 'node:path';
import {waitForLog} from './browser.mjs';
import {PUBLIC, open, phone, run, serveBoard, tap} from './phone.mjs';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const board = await serveBoard(buildDir, process.argv[3]);
const browser = await phone();
const NAME = 'Ayşe Çığ';

await run('phone_nick', async () => {
  const page = await browser.page();
  await open(page, board.url + '?scene=LeaderBoard', 'LeaderBoard');
  await page.waitForTimeout(500);
  await tap(page, 'Canvas/Nick/NickBtn');
  await page.waitForTimeout(500);
  await tap(page, 'Canvas/KullaniciKayitPanel/Giris');
  const field = page.locator('#pz-text');
  await field.waitFor({state: 'visible', timeout: 5000});
  assert.ok(await field.evaluate((el) => document.activeElement === el), 'the page element has the focus');
  // Over the game's field: the element's box is the field's.
  const box = await field.boundingBox();
  const game = (await page.evaluate(() => JSON.parse(Module.ccall('pz_controls', 'string', [], []))))
    .find((c) => c.path === 'Canvas/KullaniciKayitPanel/Giris');
  assert.ok(Math.abs(box.x - game.x) < 2 && Math.abs(box.width - game.w) < 2, `${JSON.stringify(box)} over ${JSON.stringify(game)}`);

  await field.pressSequentially(NAME, {delay: 30});
  await page.waitForTimeout(300);
  await page.screenshot({path: path.join(buildDir, 'phone-nick-typing.png')});
  await page.keyboard.press('Enter');  // the keyboard's done key
  await field.waitFor({state: 'hidden', timeout: 5000});
  page.log.length = 0;
  await tap(page, 'Canvas/KullaniciKayitPanel/Tamam');
  await waitForLog(page.log, `KULLANICI: ${NAME}`, 5000);

  // The board sends the gold total under the name when it opens, to the page's own server.
  await open(page, board.url + '?scene=LeaderBoard', 'LeaderBoard');
  await waitForLog(page.log, 'Upload Successful', 15000);
  const ranking = await (await fetch(`${board.url}lb/${PUBLIC}/pipe/`)).text();
  assert.ok(ranking.split('\n').some((l) => l.startsWith(NAME + '|')), `the server ranks the name:\n${ranking}`);
  await page.waitForTimeout(1500);
  await page.screenshot({path: path.join(buildDir, 'phone-board.png')});
}, [() => browser.close(), () => board.close()]);
