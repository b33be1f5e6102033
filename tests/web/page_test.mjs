// The page in a real browser: Debian's Chromium, headless, driven by puppeteer-core. Keys
// are typed into the page's terminal and its lines read back; every dialogue of the
// terminal-and-pipe test must leave the screen the tool leaves through a pipe.
// Usage: node tests/web/page_test.mjs build-web/rmcodes.html build/rmcodes
import {spawnSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {dirname, join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium} from '../../web/chromium.mjs';

const [pagePath, toolPath] = process.argv.slice(2).map((p) => resolve(p));
const pageUrl = pathToFileURL(pagePath).href;
let failures = 0;

function check(condition, what, details = '') {
  if (!condition) {
    failures += 1;
    console.log(`FAIL: ${what}${details ? '\n' + details : ''}`);
  }
}

const {browser, close} = await launchChromium();

// The screen's lines, wrapped lines joined, trailing blanks and empty lines at the end dropped.
async function screen(page) {
  const lines = await page.evaluate(() => {
    const buffer = window.rmcodesTerminal.buffer.active;
    const rows = window.rmcodesTerminal.rows;
    const out = [];
    for (let i = buffer.viewportY; i < buffer.viewportY + rows; ++i) {
      const line = buffer.getLine(i);
      const text = line.translateToString(true);
      if (line.isWrapped && out.length > 0) {
        out[out.length - 1] += text;
      } else {
        out.push(text);
      }
    }
    return out;
  });
  const trimmed = lines.map((l) => l.replace(/\s+$/, ''));
  while (trimmed.length > 0 && trimmed[trimmed.length - 1] === '') {
    trimmed.pop();
  }
  return trimmed;
}

// The screen's row n (from 1) as the terminal shows it, not joined.
async function row(page, n) {
  return page.evaluate((i) => {
    const buffer = window.rmcodesTerminal.buffer.active;
    return buffer.getLine(buffer.viewportY + i - 1).translateToString(true).replace(/\s+$/, '');
  }, n);
}

async function waitFor(page, text, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const lines = await screen(page);
    if (lines.join('\n').includes(text)) {
      return true;
    }
    if (Date.now() > deadline) {
      check(false, `waited for '${text}'`, lines.join('\n'));
      return false;
    }
    await new Promise((r) => setTimeout(r, 20));
  }
}

const settle = () => new Promise((r) => setTimeout(r, 150));

async function openPage() {
  const page = await browser.newPage();
  page.on('pageerror', (error) => check(false, `an error in the page: ${error.message}`));
  page.on('requestfailed', (request) => check(false, `a request: ${request.url()}`));
  await page.setViewport({width: 1000, height: 800});
  await page.goto(pageUrl);
  await page.focus('textarea.xterm-helper-textarea');
  await waitFor(page, 'Vashiat izbor:');
  return page;
}

async function typeLines(page, lines) {
  for (const line of lines) {
    if (line !== '') {
      await page.keyboard.type(line);
    }
    await page.keyboard.press('Enter');
    await settle();
  }
}

// The screen the tool leaves through a pipe: the text after the last clearing, or after the
// last clearing before a pause (in a pipe the pause reads nothing).
function pipedScreen(input) {
  const run = spawnSync(toolPath, [], {input, encoding: 'latin1'});
  const screens = run.stdout.split('\f');
  let last = screens.length - 1;
  for (let i = screens.length - 1; i >= 0; --i) {
    if (screens[i].includes('Natisnete klavish...')) {
      last = i;
      break;
    }
  }
  const lines = screens[last].split('\n').map((l) => l.replace(/\s+$/, ''));
  while (lines.length > 0 && lines[lines.length - 1] === '') {
    lines.pop();
  }
  return lines;
}

const kMenu = [
  '                  Kodove na Rid-Maler',
  '',
  '      1 -- Bulevi polinomi',
  '      2 -- Kodove na Rid-Maler (parametri)',
  '      3 -- Dekodirane na Rid',
  '      4 -- Dekodirane ot vtori tip',
  '      5 -- Izhod',
  '',
  'Vashiat izbor:',
];

// --- The main menu, line by line --------------------------------------------------------
{
  const page = await openPage();
  const lines = await screen(page);
  check(JSON.stringify(lines) === JSON.stringify(kMenu), 'the main menu', lines.join('\n'));
  check(await page.title() === 'Kodove na Rid-Maler', 'the title');
  await page.screenshot({path: join(dirname(pagePath), 'page.png')});
  await page.close();
}

// --- From a static server too, and no request but the page itself ------------------------
{
  const server = createServer((request, response) => {
    response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    response.end(readFileSync(pagePath));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(`http://127.0.0.1:${server.address().port}/rmcodes.html`);
  await waitFor(page, 'Vashiat izbor:');
  await page.focus('textarea.xterm-helper-textarea');
  await typeLines(page, ['1']);
  await waitFor(page, '1 -- Namirane na vektor');
  const elsewhere = requests.filter((url) => !url.endsWith('/rmcodes.html') && !url.startsWith('data:'));
  check(elsewhere.length === 0, 'no request but the page', elsewhere.join('\n'));
  await page.close();
  server.close();
}

// --- Every dialogue of the terminal-and-pipe test ---------------------------------------
const word128 = '01'.repeat(40);
const dialogues = [
  ['polynomial', ['1', '1', '3', 'v1 + v2', 'v1+v2v3'], 'Natisnete klavish...'],
  ['vector', ['1', '2', '', '0110x'], 'Natisnete klavish...'],
  ['listing', ['2', '1', '31', '4'], 'Natisnete klavish...'],
  ['search', ['2', '2', '1'], 'Natisnete klavish...'],
  ['reed', ['3', '3', '1', '01111010'], 'Natisnete klavish...'],
  ['reed over lines', ['3', '7', '2', word128, word128], 'Natisnete klavish...'],
  ['second type', ['4', '4', '0011011100111100'], 'Natisnete klavish...'],
  ['second type undecodable', ['4', '2', '0110'], 'Natisnete klavish...'],
  ['bad choices', ['abc', '12x'], 'Nevalidno chislo! Opitaite otnovo.'],
];
for (const [name, lines, last] of dialogues) {
  const page = await openPage();
  await typeLines(page, lines);
  await waitFor(page, last);
  await settle();
  const typed = await screen(page);
  const piped = pipedScreen(lines.map((l) => l + '\n').join(''));
  check(JSON.stringify(typed) === JSON.stringify(piped), `dialogue '${name}'`,
        `page:\n${typed.join('\n')}\npipe:\n${piped.join('\n')}`);
  await page.close();
}

// --- Line editing: Backspace over a wrapped line, Esc, the 127th key ---------------------
{
  const page = await openPage();
  await page.keyboard.type('a'.repeat(66));
  await waitFor(page, 'a'.repeat(66));
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await settle();
  check(await row(page, 9) === 'Vashiat izbor: ' + 'a'.repeat(64), 'Backspace over a wrapped line',
        await row(page, 9));
  check(await row(page, 10) === '', 'nothing left on the line below', await row(page, 10));
  await page.keyboard.press('Escape');
  await settle();
  check(await row(page, 9) === 'Vashiat izbor:', 'Esc clears the line', await row(page, 9));
  await page.keyboard.type('a'.repeat(125) + 'b' + 'c');
  await settle();
  const full = (await screen(page))[8];
  check(full === 'Vashiat izbor: ' + 'a'.repeat(125) + 'b', 'the 127th key is ignored', full);
  await page.keyboard.press('Backspace');
  await settle();
  check((await screen(page))[8] === 'Vashiat izbor: ' + 'a'.repeat(125),
        'Backspace then removes the 126th');
  await page.close();
}

// --- A function key ends the pause and leaves nothing behind ------------------------------
{
  const page = await openPage();
  await typeLines(page, ['1', '1', '2', 'v1+v2']);
  await waitFor(page, 'Natisnete klavish...');
  await page.keyboard.press('F5');
  await waitFor(page, '1 -- Namirane na vektor');
  await settle();
  check(await row(page, 7) === 'Vashiat izbor:', 'F5 at the pause', await row(page, 7));
  await page.close();
}

// --- A word of 512 positions over several lines, decoded at m = 9 -------------------------
{
  const page = await openPage();
  await typeLines(page, ['4', '9']);
  // Four lines of 126 characters; the line end of each fills two positions with 0.
  const line = (ones) => Array.from({length: 126}, (_, i) => (ones.includes(i) ? '1' : '0')).join('');
  await typeLines(page, [line([5]), line([70]), line([]), line([125])]);
  await waitFor(page, 'Natisnete klavish...', 30000);
  const lines = await screen(page);
  const result = lines.find((l) => l.startsWith('Vektorut e uspeshno dekodiran: '));
  check(result === 'Vektorut e uspeshno dekodiran: ' + '0'.repeat(512), 'm = 9 decoded in the page',
        lines.join('\n'));
  await page.close();
}

// --- Choice 5 ends the run; a key starts a new one ----------------------------------------
{
  const page = await openPage();
  await typeLines(page, ['5']);
  await page.waitForFunction(() => document.getElementById('ended').textContent !== '');
  check(await row(page, 9) === 'Vashiat izbor: 5', 'the last screen stays', await row(page, 9));
  check(!(await page.$eval('#again', (b) => b.hidden)), 'a button for a new run');
  await page.keyboard.press('x');
  await page.waitForFunction(() => document.getElementById('ended').textContent === '');
  await settle();
  const lines = await screen(page);
  check(JSON.stringify(lines) === JSON.stringify(kMenu), 'a new run', lines.join('\n'));
  await typeLines(page, ['5']);
  await page.waitForFunction(() => document.getElementById('ended').textContent !== '');
  await page.click('#again');
  await page.waitForFunction(() => document.getElementById('ended').textContent === '');
  await waitFor(page, 'Vashiat izbor:');
  await page.close();
}

// --- A resize of the page: drawn again at the new width, typing goes on --------------------
{
  const page = await openPage();
  await page.setViewport({width: 800, height: 800});
  await settle();
  const columns = () => page.evaluate(() => window.rmcodesTerminal.cols);
  const narrow = await columns();
  check(narrow >= 80, 'at least 80 columns', String(narrow));
  await page.keyboard.type('a'.repeat(100));
  await waitFor(page, 'a'.repeat(100));
  check(await row(page, 10) === 'a'.repeat(115 - narrow), `wrapped at ${narrow} columns`,
        await row(page, 10));
  await page.setViewport({width: 1600, height: 800});
  await page.waitForFunction(() => window.rmcodesTerminal.cols > 120);
  await settle();
  check(await row(page, 9) === 'Vashiat izbor: ' + 'a'.repeat(100), 'drawn again wider',
        await row(page, 9));
  check(await row(page, 10) === '', 'nothing left below', await row(page, 10));
  check(await row(page, 1) === kMenu[0], 'the whole screen drawn again', await row(page, 1));
  await page.keyboard.press('Backspace');
  await settle();
  check(await row(page, 9) === 'Vashiat izbor: ' + 'a'.repeat(99), 'Backspace after the resize');
  await page.setViewport({width: 800, height: 800});
  await page.waitForFunction((n) => window.rmcodesTerminal.cols === n, {}, narrow);
  await settle();
  check(await row(page, 10) === 'a'.repeat(114 - narrow), 'drawn again narrower',
        await row(page, 10));
  await page.keyboard.press('Escape');
  await settle();
  check(await row(page, 9) === 'Vashiat izbor:' && await row(page, 10) === '', 'Esc after it');
  await page.close();
}

await close();
if (failures > 0) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log('all page checks passed');
