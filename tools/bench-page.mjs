// SPDX-License-Identifier: MIT
// Measures the web page in headless Chromium (a benchmark, not a test): the time from opening
// the page to the first prompt, and the time from the Enter that ends a word to its decoded
// result written by the program, for second-type decoding at m = 9 (and at m = 4, for what is
// not decoding); and for the workbench, the time from opening the page to its tools ready
// (drawn and able to answer), a decoding with all its steps drawn at m = 9 and m = 10, and
// the workbench's simulation (RM(2,5), Reed and the second type, BSC 0.01:0.01:0.03) in wall
// time against rmcodes-lab simulate on one thread, when the lab is given.
// Usage: node tools/bench-page.mjs build-web/rmcodes.html [build-release/rmcodes-lab [WORDS]]
//   WORDS  words a point of the simulation (default 1000000)
import {spawnSync} from 'node:child_process';
import {resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium} from '../web/chromium.mjs';

const pageUrl = pathToFileURL(resolve(process.argv[2])).href;
const labPath = process.argv[3] ? resolve(process.argv[3]) : null;
const simWords = Number(process.argv[4] || 1000000);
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
// The workbench: ready when its program has started and its first tab is drawn.
const workbenchReady = [];
for (let run = 0; run < 7; ++run) {
  const page = await browser.newPage();
  await page.setViewport({width: 1920, height: 1080});
  await page.goto(pageUrl, {waitUntil: 'domcontentloaded'});
  workbenchReady.push(await page.waitForFunction(() => window.rmcodesWorkbench?.readyAt &&
                                                 [window.rmcodesWorkbench.drawnAt, window.rmcodesWorkbench.readyAt],
                                                 {polling: 'mutation'}).then((h) => h.jsonValue()));
  await page.close();
}
// A decoding through the workbench's own entry (the one a paste takes): the trace computed,
// the grids, the votes and the transform drawn and laid out, then to the next frame.
async function workbenchDecode(tool, m, r, word) {
  const page = await browser.newPage();
  await page.setViewport({width: 1920, height: 1080});
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.rmcodesWorkbench?.ready);
  await page.evaluate((t) => window.rmcodesWorkbench.showTool(`wb-tab-${t}`), tool);
  const times = await page.evaluate(async (t, mm, rr, w) => {
    const result = [];
    for (let i = 0; i < 7; ++i) {
      const start = performance.now();
      window.rmcodesWorkbench.tools[t].set(mm, rr, w);
      await null;  // the grids' canvases are painted in a microtask
      void document.body.offsetHeight;  // laid out
      const drawn = performance.now() - start;
      await new Promise((resolve) => requestAnimationFrame(() => resolve()));
      result.push([drawn, performance.now() - start]);
    }
    return result;
  }, tool, m, r, word);
  await page.close();
  return times;
}
const noisy = (n, every) => Array.from({length: n}, (_, i) => (i % every === 3 ? '1' : '0')).join('');
const workbench = [['reed', 9, 2, noisy(512, 97)], ['second', 9, 2, noisy(512, 97)],
                   ['reed', 10, 3, noisy(1024, 131)], ['hadamard', 10, 1, noisy(1024, 131)]];
const workbenchTimes = [];
for (const [tool, m, r, word] of workbench) {
  workbenchTimes.push([tool, m, r, await workbenchDecode(tool, m, r, word)]);
}

// The simulation: from Start to the last point's rows in the page, against the lab's run of
// the same points with one thread (both with the same seed, so the same counts).
const simulation = [];
if (labPath) {
  const page = await browser.newPage();
  await page.setViewport({width: 1920, height: 1080});
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.rmcodesWorkbench?.ready);
  await page.evaluate(() => window.rmcodesWorkbench.showTool('wb-tab-sim'));
  for (let run = 0; run < 3; ++run) {
    const wall = await page.evaluate(async (words) => {
      const panel = document.getElementById('wb-sim');
      const set = (selector, value) => { panel.querySelector(selector).value = value; };
      set('input[name="r"]', '2');
      set('input[name="m"]', '5');
      set('select[name="channel"]', '0');
      panel.querySelectorAll('input[type="checkbox"]').forEach((box) => { box.checked = box.value !== '4'; });
      set('input.wide', '0.01:0.01:0.03');
      set('input[name="words"]', String(words));
      set('input[name="target"]', '0');
      set('input[name="seed"]', '1');
      const start = performance.now();
      [...panel.querySelectorAll('button')].find((b) => b.textContent === 'Start').click();
      while (window.rmcodesWorkbench.simulating) {
        await new Promise((r) => setTimeout(r, 20));
      }
      return performance.now() - start;
    }, simWords);
    const started = process.hrtime.bigint();
    const lab = spawnSync(labPath, ['simulate', '--r', '2', '--m', '5', '--decoder', 'reed,second-type',
                                    '--channel', 'bsc', '--p', '0.01:0.01:0.03', '--max-words', String(simWords),
                                    '--seed', '1', '--threads', '1'], {encoding: 'utf8'});
    const native = Number(process.hrtime.bigint() - started) / 1e6;
    const csv = await page.evaluate(() => window.rmcodesWorkbench.csv);
    const counts = (text) => text.trim().split('\n').map((l) => l.split(',').slice(0, -1).join(','));
    simulation.push({wall, native, same: JSON.stringify(counts(csv)) === JSON.stringify(counts(lab.stdout))});
  }
  await page.close();
}

await close();
const drawn = workbenchReady.map((t) => t[0]);
const ready = workbenchReady.map((t) => t[1]);
console.log(`opening the page to the workbench drawn: median ${median(drawn).toFixed(1)} ms ` +
            `(${drawn.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`opening the page to the workbench's first answers: median ${median(ready).toFixed(1)} ms ` +
            `(${ready.map((t) => t.toFixed(0)).join(', ')})`);
for (const [tool, m, r, times] of workbenchTimes) {
  console.log(`workbench ${tool} RM(${r},${m}), steps drawn and laid out: median ` +
              `${median(times.map((t) => t[0])).toFixed(1)} ms, to the next frame ` +
              `${median(times.map((t) => t[1])).toFixed(1)} ms`);
}
for (const {wall, native, same} of simulation) {
  console.log(`workbench simulation RM(2,5), reed and second-type, BSC 0.01:0.01:0.03, ${simWords} words a point: ` +
              `${(wall / 1000).toFixed(2)} s in the page, ${(native / 1000).toFixed(2)} s native on one thread ` +
              `(${(wall / native).toFixed(2)}x)${same ? '' : '; THE COUNTS DIFFER'}`);
}
console.log(`opening the page to the first prompt: median ${median(firstPrompt).toFixed(1)} ms ` +
            `(${firstPrompt.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`Enter to the result written, second type, m = 9: median ${median(decode9).toFixed(2)} ms ` +
            `(${decode9.map((t) => t.toFixed(1)).join(', ')})`);
console.log(`Enter to the result written, second type, m = 4: median ${median(decode4).toFixed(2)} ms ` +
            `(${decode4.map((t) => t.toFixed(1)).join(', ')})`);
