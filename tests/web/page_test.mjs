// SPDX-License-Identifier: MIT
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

async function openPage({width = 1000, height = 800, url = pageUrl} = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => check(false, `an error in the page: ${error.message}`));
  page.on('requestfailed', (request) => check(false, `a request: ${request.url()}`));
  await page.setViewport({width, height});
  await page.goto(url);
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
  check(narrow >= 42, 'at least 42 columns', String(narrow));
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

// --- The page's own keys and lines ------------------------------------------------------

// Every logical line of the terminal, the scrollback included, wrapped rows joined.
async function allLines(page) {
  return page.evaluate(() => {
    const buffer = window.rmcodesTerminal.buffer.active;
    const out = [];
    for (let i = 0; i < buffer.length; ++i) {
      const line = buffer.getLine(i);
      const text = line.translateToString(true);
      if (line.isWrapped && out.length > 0) {
        out[out.length - 1] += text;
      } else {
        out.push(text);
      }
    }
    return out.map((l) => l.replace(/\s+$/, ''));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- Copy and paste, the copy button, the scrollback, the note of a long line --------------
{
  const server = createServer((request, response) => {
    response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    response.end(readFileSync(pagePath));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const origin = `http://127.0.0.1:${server.address().port}`;
  await browser.defaultBrowserContext().overridePermissions(
      origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await openPage({url: `${origin}/rmcodes.html`});
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  const setClipboard = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);
  const pressWith = async (key, commands) => {
    await page.keyboard.down('Control');
    await page.keyboard.press(key, commands ? {commands} : {});
    await page.keyboard.up('Control');
    await settle();
  };

  await typeLines(page, ['3', '3', '1', '01111010']);
  await waitFor(page, 'Natisnete klavish...');
  // Select the decoded word on the screen, as a drag of the mouse would.
  await page.evaluate(() => {
    const term = window.rmcodesTerminal;
    const buffer = term.buffer.active;
    const label = 'Vektorut e uspeshno dekodiran: ';
    for (let i = buffer.length - 1; i >= 0; --i) {
      if (buffer.getLine(i).translateToString(true).startsWith(label)) {
        term.select(label.length, i, 8);
        return;
      }
    }
  });
  await setClipboard('');
  await pressWith('c', ['Copy']);
  check(await clipboard() === '01011010', 'Ctrl+C copies the selection', await clipboard());
  const lines = await screen(page);
  check(lines[lines.length - 1] === 'Natisnete klavish...', 'Ctrl+C with a selection leaves the pause',
        lines.join('\n'));

  // Any other key ends the pause; the result stays in the scrollback above the menu.
  await page.keyboard.press('x');
  await waitFor(page, '5 -- Izhod');
  await settle();
  const everything = await allLines(page);
  const resultAt = everything.indexOf('Vektorut e uspeshno dekodiran: 01011010');
  const menuAt = everything.lastIndexOf(kMenu[0]);
  check(resultAt >= 0 && resultAt < menuAt, 'the result is in the scrollback above the menu',
        everything.join('\n'));
  check(JSON.stringify(await screen(page)) === JSON.stringify(kMenu), 'the menu alone on the screen');

  await setClipboard('');
  await page.click('#copy');
  await settle();
  check(await clipboard() === '01011010', '"Kopirai rezultata" copies the last result',
        await clipboard());
  await page.focus('textarea.xterm-helper-textarea');

  await setClipboard('3');
  await pressWith('v', ['Paste']);
  check(await row(page, 9) === 'Vashiat izbor: 3', 'Ctrl+V pastes', await row(page, 9));
  await page.keyboard.press('Enter');
  await typeLines(page, ['7', '1']);
  // The eighth line of the run: the pause's key is no line.
  await setClipboard('1'.repeat(200) + '\n');
  await pressWith('v', ['Paste']);
  await page.waitForFunction(() => document.getElementById('notes').textContent !== '',
                             {timeout: 5000}).catch(() => {});
  const note = await page.$eval('#notes', (e) => e.textContent);
  check(note === 'Redat ima poveche ot 126 znaka; ostanalata mu chast ne e prieta.',
        'a line of 200 characters is named on the status line', note);
  check(await page.$eval('#notes', (e) => e.getAttribute('role') === 'status' &&
                                           e.getAttribute('aria-live') === 'polite'),
        'the status line is a polite live region');
  // The note goes with its screen: the next screen after a key takes it away, and a noted
  // line that leads to a new screen keeps it there.
  await waitFor(page, 'Natisnete klavish...');
  await page.keyboard.press('x');
  await waitFor(page, '5 -- Izhod');
  await settle();
  check(await page.$eval('#notes', (e) => e.textContent) === '', 'the note gone with its screen');
  await setClipboard('1' + ' '.repeat(199) + '\n');
  await pressWith('v', ['Paste']);
  await waitFor(page, '1 -- Namirane na vektor');
  check(await page.$eval('#notes', (e) => e.textContent) ===
            'Redat ima poveche ot 126 znaka; ostanalata mu chast ne e prieta.',
        'the note of a line that opened a screen stays', await page.$eval('#notes', (e) => e.textContent));
  await page.close();
  server.close();
}

// --- A lone Esc is a key at once ------------------------------------------------------------
{
  const page = await openPage();
  await page.keyboard.type('abc');
  await settle();
  await page.keyboard.press('Escape');
  await sleep(10);
  await page.keyboard.press('x');
  await settle();
  check(await row(page, 9) === 'Vashiat izbor: x', 'Esc, then a key 10 ms later', await row(page, 9));
  // Alt with a key is still one ignored key, and a cursor key leaves nothing.
  await page.keyboard.down('Alt');
  await page.keyboard.press('y');
  await page.keyboard.up('Alt');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('z');
  await settle();
  check(await row(page, 9) === 'Vashiat izbor: xz', 'Alt+y and a cursor key ignored',
        await row(page, 9));
  await page.close();
}

// --- Phones and a small laptop: every screen inside the terminal, the controls in view ------
const layouts = [['phone', 390, 844], ['phone-small', 360, 640], ['laptop', 683, 768]];
for (const [name, width, height] of layouts) {
  // The screens as the pipe leaves them end the terminal's lines, wrapped at its width.
  for (const [dialogue, lines, last] of dialogues) {
    const page = await openPage({width, height});
    await typeLines(page, lines);
    await waitFor(page, last);
    await settle();
    const fit = await page.evaluate(() => {
      const term = window.rmcodesTerminal;
      const screenBox = document.querySelector('.xterm-screen').getBoundingClientRect();
      const terminalBox = document.getElementById('terminal-box').getBoundingClientRect();
      return {cols: term.cols, font: term.options.fontSize, screenRight: screenBox.right,
              boxRight: terminalBox.right, width: innerWidth,
              scrollWidth: document.documentElement.scrollWidth};
    });
    check(fit.cols >= 42 && fit.font >= 10 && fit.screenRight <= fit.boxRight &&
          fit.boxRight <= fit.width && fit.scrollWidth <= fit.width,
          `${name}: '${dialogue}' inside the visible terminal`, JSON.stringify(fit));
    const piped = pipedScreen(lines.map((l) => l + '\n').join(''));
    const shown = await allLines(page);
    while (shown.length > 0 && shown[shown.length - 1] === '') {
      shown.pop();
    }
    const tail = shown.slice(shown.length - piped.length);
    check(JSON.stringify(tail) === JSON.stringify(piped), `${name}: '${dialogue}' as the pipe`,
          `page:\n${tail.join('\n')}\npipe:\n${piped.join('\n')}`);
    await page.close();
  }
  const page = await openPage({width, height});
  await typeLines(page, ['5']);
  await page.waitForFunction(() => document.getElementById('ended').textContent !== '');
  const inView = await page.evaluate(() => {
    const seen = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return r.height > 0 && r.top >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
    };
    const screenBox = document.querySelector('.xterm-screen').getBoundingClientRect();
    return {ended: seen('ended'), again: seen('again'), copy: seen('copy'),
            terminal: screenBox.bottom <= innerHeight, scrolled: scrollY};
  });
  check(inView.ended && inView.again && inView.copy && inView.terminal && inView.scrolled === 0,
        `${name}: the notice, the buttons and the terminal in view after choice 5`,
        JSON.stringify(inView));
  await page.screenshot({path: join(dirname(pagePath), `page-${name}.png`)});
  await page.close();
}
{
  const page = await openPage({width: 1600, height: 900});
  await typeLines(page, ['3', '3', '1', '01111010']);
  await waitFor(page, 'Natisnete klavish...');
  await page.screenshot({path: join(dirname(pagePath), 'page-wide.png')});
  await page.close();
}

// --- The screen reader: the terminal's rows in the tree, the live region, Bulgarian labels --
{
  const page = await openPage();
  const names = async () => {
    const tree = await page.accessibility.snapshot({interestingOnly: false});
    const out = [];
    const walk = (node) => {
      if (node.name) {
        out.push(node.name);
      }
      (node.children || []).forEach(walk);
    };
    walk(tree);
    return out;
  };
  const before = await names();
  check(before.some((n) => n.includes('5 -- Izhod')), 'the menu in the accessibility tree',
        before.join('\n'));
  check(before.includes('Vhod na terminala'), 'the terminal input labelled in Bulgarian');
  await typeLines(page, ['1', '1', '3', 'v1+v2v3']);
  await waitFor(page, 'Natisnete klavish...');
  await settle();
  const after = await names();
  check(after.some((n) => n.includes('Vektorut na polinoma e: 00011110')),
        'a result in the accessibility tree', after.join('\n'));
  const spoken = await page.$eval('#spoken', (e) => e.textContent);
  check(spoken === 'Vektorut na polinoma e: 00011110\nNatisnete klavish...',
        'the live region announces the result and the prompt', spoken);
  check(await page.$eval('#spoken', (e) => e.getAttribute('aria-live')) === 'polite',
        'the announcements are polite');
  await page.close();
}

// --- Tab leaves the terminal and reaches every control; the hint without the focus ---------
{
  const page = await openPage();
  const focused = () => page.evaluate(() => document.activeElement.id ||
                                             document.activeElement.className);
  const hint = () => page.$eval('#focus-hint', (e) => (e.hidden ? '' : e.textContent));
  check(await hint() === '', 'no hint while the terminal has the focus');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  check(!String(await focused()).includes('xterm-helper-textarea'), 'Shift+Tab leaves the terminal',
        String(await focused()));
  check(await hint() === 'Kliknete v terminala, za da pishete', 'the hint without the focus',
        await hint());
  await page.focus('textarea.xterm-helper-textarea');
  await typeLines(page, ['5']);
  await page.waitForFunction(() => document.getElementById('ended').textContent !== '');
  const reached = [];
  for (let i = 0; i < 4 && !reached.includes('again'); ++i) {
    await page.keyboard.press('Tab');
    reached.push(await focused());
  }
  check(reached.includes('copy') && reached.includes('again'), 'Tab reaches every control',
        reached.join(', '));
  check(await page.$eval('#ended', (e) => e.textContent) !== '', 'Tab starts no new run');
  const outline = await page.$eval('#again', (e) => getComputedStyle(e).outlineStyle);
  check(outline !== 'none', 'a visible focus', outline);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('ended').textContent === '');
  await waitFor(page, 'Vashiat izbor:');
  await page.close();
}

// --- Dark mode and print: readable contrast ----------------------------------------------
{
  // The contrast of two CSS colours (rgb or rgba on an opaque ground), as WCAG defines it.
  const contrast = (a, b) => {
    const luminance = (css) => {
      const [r, g, b] = css.match(/[\d.]+/g).slice(0, 3).map((v) => {
        const c = Number(v) / 255;
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  const colours = (page) => page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {terminalText: style('.xterm-rows').color,
            terminalGround: style('.xterm-scrollable-element').backgroundColor,
            boxGround: style('#terminal-box').backgroundColor,
            pageText: style('body').color, pageGround: style('html').backgroundColor,
            help: style('#help li').color};
  });
  const cases = [
    ['light', [{name: 'prefers-color-scheme', value: 'light'}], 'screen'],
    ['dark', [{name: 'prefers-color-scheme', value: 'dark'}], 'screen'],
    ['print', [{name: 'prefers-color-scheme', value: 'dark'}], 'print'],
  ];
  for (const [name, features, media] of cases) {
    const page = await browser.newPage();
    // Both at once: each of puppeteer's own calls for them clears the other.
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', {media, features});
    await page.goto(pageUrl);
    await waitFor(page, 'Vashiat izbor:');
    await settle();
    const c = await colours(page);
    const ratios = [contrast(c.terminalText, c.terminalGround), contrast(c.terminalText, c.boxGround),
                    contrast(c.pageText, c.pageGround), contrast(c.help, c.pageGround)];
    check(ratios.every((r) => r >= 7), `${name}: readable contrast`,
          JSON.stringify({c, ratios}));
    if (name === 'dark') {
      check(contrast(c.pageGround, 'rgb(0, 0, 0)') < 2, 'dark mode: a dark page', c.pageGround);
    }
    if (name === 'print') {
      check(c.terminalGround === 'rgb(255, 255, 255)' && contrast(c.terminalText, 'rgb(0,0,0)') < 1.5,
            'print: dark text on white', JSON.stringify(c));
    }
    await page.close();
  }
}

await close();
if (failures > 0) {
  console.log(`${failures} check(s) failed`);
  process.exit(1);
}
console.log('all page checks passed');
