// Measures the web page in headless Chromium (a benchmark, not a test): the time from opening
// the page to the first prompt, and the time from the Enter that ends a word to its decoded
// result written by the program, for second-type decoding at m = 9 (and at m = 4, for what is
// not decoding). Usage: node tools/bench-page.mjs build-web/rmcodes.html
import {resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium} from '../web/chromium.mjs';

const pageUrl = pathToFileURL(resolve(process.argv[2])).href;
const {browser, close} = await launchChromium();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const firstPrompt = [];
for (let run = 0; run < 7; ++run) {
  const page = await browser.newPage();
  await page.goto(pageUrl, {waitUntil: 'domcontentloaded'});
  firstPrompt.push(await page.waitForFunction(() => window.rmcodesTerminal &&
      window.rmcodesTerminal.buffer.active.getLine(8)?.translateToString(true)
          .startsWith('Vashiat izbor:') && performance.now(), {polling: 'mutation'})
      .then((handle) => handle.jsonValue()));
  await page.close();
}

async function decodeTime(m, lines) {
  const page = await browser.newPage();
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.rmcodesTerminal?.buffer.active.getLine(8)
      ?.translateToString(true).startsWith('Vashiat izbor:'));
  await page.focus('textarea.xterm-helper-textarea');
  for (const line of ['4', String(m), ...lines.slice(0, -1)]) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  await page.keyboard.type(lines[lines.length - 1]);
  await new Promise((r) => setTimeout(r, 300));
  // The moment the page takes the last Enter, and the moment the program writes its result
  // (it writes synchronously, before the terminal draws).
  await page.evaluate(() => {
    const term = window.rmcodesTerminal;
    const write = term.write.bind(term);
    window.enterAt = null;
    window.writtenAt = null;
    term.onData((data) => {
      if (data.includes('\r') && window.enterAt === null) {
        window.enterAt = performance.now();
      }
    });
    term.write = (data, callback) => {
      if (window.enterAt !== null && window.writtenAt === null &&
          new TextDecoder().decode(data).includes('Natisnete')) {
        window.writtenAt = performance.now();
      }
      return write(data, callback);
    };
  });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.writtenAt !== null);
  const elapsed = await page.evaluate(() => window.writtenAt - window.enterAt);
  await page.close();
  return elapsed;
}

const line = (ones) => Array.from({length: 126}, (_, i) => (ones.includes(i) ? '1' : '0')).join('');
const word9 = [line([5]), line([70]), line([]), line([125])];
const decode9 = [];
const decode4 = [];
for (let run = 0; run < 5; ++run) {
  decode9.push(await decodeTime(9, word9));
  decode4.push(await decodeTime(4, ['0011011100111100']));
}
await close();
console.log(`opening the page to the first prompt: median ${median(firstPrompt).toFixed(1)} ms ` +
            `(${firstPrompt.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`Enter to the result written, second type, m = 9: median ${median(decode9).toFixed(2)} ms ` +
            `(${decode9.map((t) => t.toFixed(1)).join(', ')})`);
console.log(`Enter to the result written, second type, m = 4: median ${median(decode4).toFixed(2)} ms ` +
            `(${decode4.map((t) => t.toFixed(1)).join(', ')})`);
