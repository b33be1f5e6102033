// SPDX-License-Identifier: MIT
// The page's workbench in headless Chromium: every tool's results against rmcodes-lab's for the
// same inputs, whole words pasted, the steps of the decodings, the simulation's CSV against
// rmcodes-lab simulate for a seed, the worker stopped, a phone's width, the accessibility
// tree. Screenshots of every tab on a laptop and a phone are left beside the page.
// Usage: node tests/web/workbench_test.mjs build-web/rmcodes.html build/rmcodes-lab
import {spawnSync} from 'node:child_process';
import {dirname, join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

import {launchChromium} from '../../web/chromium.mjs';

const [pagePath, labPath] = process.argv.slice(2).map((p) => resolve(p));
const pageUrl = pathToFileURL(pagePath).href;
let failures = 0;
function check(condition, what, details = '') {
  if (!condition) {
    ++failures;
    console.log(`FAIL ${what}${details ? '\n' + details : ''}`);
  }
}
function lab(...args) {
  const run = spawnSync(labPath, args, {encoding: 'utf8'});
  return {out: run.stdout.trim(), err: run.stderr.trim(), status: run.status};
}

const {browser, close} = await launchChromium();
const kTools = ['poly', 'anf', 'params', 'code', 'reed', 'second', 'hadamard', 'soft', 'sim'];

async function openPage({width = 1920, height = 1080} = {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => check(false, `an error in the page: ${error.message}`));
  page.on('request', (request) => {
    const url = request.url();
    if (url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:')) {
      check(false, `a request: ${url}`);
    }
  });
  await page.setViewport({width, height});
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.rmcodesWorkbench?.ready);
  await page.evaluate(() => window.rmcodesWorkbench.showFace('face-tab-workbench'));
  return page;
}

async function showTool(page, tool) {
  await page.click(`#wb-tab-${tool}`);
}

// Types into a field as one paste: the whole text in one input event.
async function paste(target, selector, text) {
  await target.$eval(selector, (field) => { field.value = ''; field.focus(); });
  await target.evaluate((t) => document.execCommand('insertText', false, t), text);
}

async function setNumber(page, panel, name, value) {
  await page.$eval(`#${panel} input[name="${name}"]`, (input, v) => {
    input.value = String(v);
    input.dispatchEvent(new Event('input', {bubbles: true}));
  }, value);
}

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);
const answers = (page, panel) => page.$$eval(`#${panel} .wb-answer output`, (os) => os.map((o) => o.textContent));

function randomWord(n, ones) {
  let word = '';
  for (let i = 0; i < n; ++i) {
    word += ((i * 2654435761 + ones * 40503) >>> 7) % 7 < 3 ? '1' : '0';
  }
  return word;
}

const page = await openPage();

// --- Polynomial -> vector and back, the parameters: the lab's answers -------------------
{
  await showTool(page, 'poly');
  const cases = [[0, '1'], [3, 'v1+v2v3'], [4, 'v1 v2 + v3v4 + 1'], [5, 'v1v2v3v4v5+v2'], [9, 'v1v9+v3v5v7+1'],
                 [2, '0'], [5, 'v2+v2']];
  for (const [m, polynomial] of cases) {
    await setNumber(page, 'wb-poly', 'm', m);
    await paste(page, '#wb-poly input[name="polynomial"]', polynomial);
    await page.click('#wb-poly .wb-row button');
    const expected = JSON.parse(lab('vector', '--m', String(m), '--format', 'json', polynomial).out);
    check(JSON.stringify(await answers(page, 'wb-poly')) === JSON.stringify([expected.vector]),
          `vector of ${polynomial} at m = ${m}`, (await answers(page, 'wb-poly')).join());
    if (m <= 5) {
      const sums = await page.$$eval('#wb-poly tbody tr', (rows) => rows.map((r) => r.lastElementChild.textContent).join(''));
      check(sums === expected.vector, `the truth table's sum column of ${polynomial}`, sums);
    }
  }
  // Refused where the lab refuses it, at the same place.
  for (const [m, polynomial] of [[3, 'v1v5'], [3, 'v1 + v2x'], [4, 'v1++v2'], [2, 'v']]) {
    await setNumber(page, 'wb-poly', 'm', m);
    await paste(page, '#wb-poly input[name="polynomial"]', polynomial);
    await page.click('#wb-poly .wb-row button');
    const column = lab('vector', '--m', String(m), polynomial).err.match(/:1:(\d+):/)[1];
    const fault = await text(page, '#wb-poly .wb-fault');
    check(fault.includes(`na myasto ${column}:`), `${polynomial} at m = ${m} refused at ${column}`, fault);
    check((await answers(page, 'wb-poly')).length === 0, `no vector for ${polynomial}`);
  }

  await showTool(page, 'anf');
  for (const vector of ['0', '1', '01', '01101001', '0001 0111 0111 1111', randomWord(32, 5), randomWord(512, 9)]) {
    await paste(page, '#wb-anf textarea', vector);
    await page.click('#wb-anf .wb-row button');
    const expected = JSON.parse(lab('anf', '--format', 'json', vector.replace(/\s/g, '')).out);
    check(JSON.stringify(await answers(page, 'wb-anf')) === JSON.stringify([expected.polynomial]),
          `polynomial of ${vector.slice(0, 40)}`, (await answers(page, 'wb-anf')).join());
    const m = expected.m;
    if (m <= 5) {
      // The last stage of the transform holds the coefficients of the terms the answer names.
      const named = await page.$$eval('#wb-anf tbody tr.on td:nth-child(2)', (cells) => cells.map((c) => c.textContent));
      const terms = expected.polynomial === '0' ? [] : expected.polynomial.split('+');
      check(JSON.stringify([...named].sort()) === JSON.stringify([...terms].sort()),
            `the stages end in the terms of ${vector}`, named.join('+'));
    }
  }
  await paste(page, '#wb-anf textarea', '0110 1001 012');
  check((await text(page, '#wb-anf .wb-fault')).includes('pozitsia 10 '), 'a bad bit of a vector named by its place');
  check((await answers(page, 'wb-anf')).length === 0, 'no answer left beside a bad vector');

  await showTool(page, 'params');
  for (const m of [0, 1, 4, 10, 30]) {
    await setNumber(page, 'wb-params', 'm', m);
    await page.click('#wb-params .wb-row button');
    const expected = JSON.parse(lab('params', '--m', String(m), '--format', 'json').out);
    const shown = await page.$$eval('#wb-params .wb-formula', (ps) => ps.map((p) => p.textContent));
    const ends = shown.map((line) => line.split(' = ').pop());
    const wanted = expected.flatMap((c) => [String(c.n), String(c.k), String(c.d), String(c.t)]);
    check(JSON.stringify(ends) === JSON.stringify(wanted), `the parameters of RM(r,${m})`, shown.join('\n'));
  }
  for (const t of [0, 1, 3, 100, 100000000]) {
    await setNumber(page, 'wb-params', 't', t);
    await page.click('#wb-params .wb-row:nth-of-type(2) button');
    const expected = JSON.parse(lab('params', '--t', String(t), '--format', 'json').out);
    const rows = await page.$$eval('#wb-params tbody tr', (trs) => trs.map((tr) => [...tr.children].map((td) => Number(td.textContent))));
    check(JSON.stringify(rows) === JSON.stringify(expected.map((c) => [c.r, c.m, c.n, c.k, c.d, c.t])),
          `the search for t = ${t}`, JSON.stringify(rows));
  }
}

// --- Decoding: the page's trace is the lab's, byte for byte; the grid and the answer ----
async function decode(tool, m, r, word) {
  await showTool(page, tool);
  await setNumber(page, `wb-${tool}`, 'm', m);
  if (tool === 'reed') {
    await setNumber(page, `wb-${tool}`, 'r', r);
  }
  await paste(page, `#wb-${tool} textarea`, word);
  return page.evaluate(() => window.rmcodesWorkbench.lastTraceText);
}
const kLabDecoder = {reed: 'reed', second: 'second-type', hadamard: 'hadamard'};
{
  const cases = [];
  for (const [tool, r, ms] of [['reed', 1, [3, 5, 10]], ['reed', 2, [4, 7, 9]], ['reed', 3, [6, 10]],
                               ['reed', 0, [0, 2]], ['second', 2, [3, 5, 8, 9]], ['hadamard', 1, [2, 6, 10]]]) {
    for (const m of ms) {
      for (const ones of [1, 2, 7]) {
        cases.push([tool, r, m, randomWord(1 << m, ones)]);
      }
    }
  }
  // The last: beyond its radius the second type's levels give a word outside the code.
  cases.push(['reed', 1, 3, '11000000'], ['hadamard', 1, 2, '0001'], ['second', 2, 4, '1000000000000001'],
             ['second', 2, 4, '1001111111011101']);
  let undecodable = 0;
  for (const [tool, r, m, word] of cases) {
    const traced = await decode(tool, m, r, word);
    const expected = lab('trace', '--decoder', kLabDecoder[tool], '--r', String(r), '--m', String(m),
                         '--format', 'json', word).out;
    check(traced === expected, `${tool} RM(${r},${m}): the page's trace is the lab's`,
          `page: ${String(traced).slice(0, 300)}\nlab:  ${expected.slice(0, 300)}`);
    const trace = JSON.parse(expected);
    const shown = await answers(page, `wb-${tool}`);
    const verdict = await text(page, `#wb-${tool} .wb-verdict`);
    if (trace.decoded) {
      check(shown.length === 1 && shown[0] === trace.word, `${tool} RM(${r},${m}): the decoded word shown`);
      const fixed = await page.$eval(`#wb-${tool} .wb-grid.decoded`,
                                     (grid) => [...grid.wbMarks.values()].filter((v) => v === 'fix').length);
      check(fixed === trace.errors.length, `${tool} RM(${r},${m}): the corrected cells marked`, `${fixed}`);
    } else {
      ++undecodable;
      check(shown.length === 0 && verdict.startsWith('Dumata ne mozhe da se dekodira'),
            `${tool} RM(${r},${m}): undecodable shown as such`, verdict);
      if (trace.codeword === false) {
        const levels = await page.$$eval(`#wb-${tool} .wb-grid.levels`, (g) => g.length);
        check(verdict.includes('ne e kodova duma') && levels === 1 &&
              (await page.$$eval(`#wb-${tool} .wb-grid.decoded`, (g) => g.length)) === 0,
              `${tool} RM(${r},${m}): the levels' word shown as no codeword, never as decoded`, verdict);
      }
    }
    // The steps add up, and a tie appears exactly when the word is undecodable.
    const tieRows = await page.$$eval(`#wb-${tool} tr.tie`, (rows) => rows.length);
    if (tool === 'reed') {
      const votes = trace.degrees.flatMap((d) => d.votes.map((v) => [d.degree, v]));
      check(votes.every(([d, v]) => v.ones + v.zeros === 1 << (m - d)), `reed RM(${r},${m}): each vote counts every check sum`);
      const rows = await page.$$eval('#wb-reed table.wb-votes tbody tr', (trs) => trs.length);
      check(rows === votes.length, `reed RM(${r},${m}): a row per monomial`, `${rows} of ${votes.length}`);
      const tied = votes.some(([, v]) => v.tied) || (trace.constant && trace.constant.tied);
      check(tied === !trace.decoded && (tieRows > 0 || trace.constant?.tied) === !trace.decoded,
            `reed RM(${r},${m}): a tie exactly when undecodable`);
      if (!trace.decoded) {
        check(/ravenstvo na glasovete pri v/.test(verdict) || verdict.includes('svobodniya chlen'),
              'reed: where the tie was', verdict);
      }
    } else if (tool === 'second') {
      const l = trace.levels.positions;
      check(l.zero + l.one + l.undecided === 1 << m, `second RM(2,${m}): the positions add up`);
      check((l.undecided > 0) === (!trace.decoded && trace.codeword !== false),
            `second RM(2,${m}): undecided exactly when undecodable by a tie`);
      const totals = await page.$$eval('#wb-second tbody tr td:last-child', (tds) => tds.map((td) => Number(td.textContent)));
      check(totals[2] === 1 << m, `second RM(2,${m}): the table's positions`, totals.join());
    } else {
      check(trace.tied === !trace.decoded, `hadamard RM(1,${m}): a tie exactly when undecodable`);
      const bars = await page.$$eval('#wb-hadamard .wb-spectrum span', (s) => s.length);
      const peaks = await page.$$eval('#wb-hadamard .wb-spectrum i.peak', (s) => s.length);
      const spectrum = JSON.parse(lab('walsh', '--format', 'json', word).out).spectrum;
      const top = Math.max(...spectrum.map(Math.abs));
      check(bars === 1 << m && peaks === spectrum.filter((v) => Math.abs(v) === top).length,
            `hadamard RM(1,${m}): the transform drawn with every bar of its peak`, `${bars} ${peaks}`);
    }
  }
  check(undecodable >= 3, 'the table holds undecodable words', String(undecodable));
}

// --- Whole words pasted: 512 and 1024 positions, in groups of four, over lines ----------
{
  for (const [tool, r, m] of [['second', 2, 9], ['reed', 2, 9], ['reed', 3, 10], ['hadamard', 1, 10]]) {
    await showTool(page, tool);
    await setNumber(page, `wb-${tool}`, 'm', m);
    if (tool === 'reed') {
      await setNumber(page, `wb-${tool}`, 'r', r);
    }
    // A codeword of the page's example with three errors, pasted back in groups over lines.
    await setNumber(page, `wb-${tool}`, 'e', 3);
    await page.click(`#wb-${tool} .wb-row button.quiet`);
    const example = await page.$eval(`#wb-${tool} textarea`, (t) => t.value);
    const bits = example.replace(/\s/g, '');
    check(bits.length === 1 << m, `${tool} m = ${m}: the example has 2^m positions`);
    const spaced = bits.match(/.{4}/g).join(' ').replace(/(.{79}) /g, '$1\n');
    await paste(page, `#wb-${tool} textarea`, spaced);
    check(await text(page, `#wb-${tool} .wb-count`) === `${1 << m} / ${1 << m}`, `${tool} m = ${m}: the live count`);
    const expected = JSON.parse(lab('trace', '--decoder', kLabDecoder[tool], '--r', String(r), '--m', String(m),
                                    '--format', 'json', bits).out);
    check(expected.decoded && JSON.stringify(await answers(page, `wb-${tool}`)) === JSON.stringify([expected.word]),
          `${tool} m = ${m}: a ${1 << m}-position word pasted whole decodes right`);
    const verdict = await text(page, `#wb-${tool} .wb-verdict`);
    check(verdict.includes('Tova e izpratenata kodova duma'), `${tool} m = ${m}: the codeword sent is known`, verdict);
    // A word longer than the code's, and a bad character named by its place.
    await paste(page, `#wb-${tool} textarea`, bits + '1');
    check((await text(page, `#wb-${tool} .wb-fault`)).includes(`${(1 << m) + 1} pozitsii`), `${tool}: a word too long`);
    await paste(page, `#wb-${tool} textarea`, '0101 01x1');
    const fault = await text(page, `#wb-${tool} .wb-fault`);
    // Its place counted as the word's positions are (from 0, blanks passed over): the next
    // after the count.
    check(fault.includes('"x"') && fault.includes('pozitsia 6 '), `${tool}: a bad character refused with its place`, fault);
    check((await answers(page, `wb-${tool}`)).length === 0, `${tool}: no result left beside a bad word`);
    check(await text(page, `#wb-${tool} .wb-count`) === `6 / ${1 << m}`, `${tool}: the count up to the fault`);
  }
  // Errors left and added are told apart when the codeword sent is known: RM(1,3) with 2
  // errors ties or decodes wrong; with 3 it decodes to another codeword.
  await showTool(page, 'reed');
  await setNumber(page, 'wb-reed', 'm', 4);
  await setNumber(page, 'wb-reed', 'r', 1);
  let wrong = false;
  for (let i = 0; i < 20 && !wrong; ++i) {
    await setNumber(page, 'wb-reed', 'e', 5);
    await page.click('#wb-reed .wb-row button.quiet');
    wrong = (await text(page, '#wb-reed .wb-verdict')).includes('NE e izpratenata');
  }
  if (wrong) {
    const marks = await page.$eval('#wb-reed .wb-grid.decoded',
                                   (grid) => [...grid.wbMarks.values()].filter((v) => v === 'left' || v === 'added').length);
    check(marks > 0, 'a wrong decoding marks the errors left or added');
  }
}

// --- The check sums of a monomial, and a corrected position's pair votes ----------------
{
  const word = randomWord(64, 3);
  await decode('reed', 6, 2, word);
  await page.click('#wb-reed button.mono[data-monomial="v2v5"]');
  const sums = await page.$$eval('#wb-reed .wb-sums button', (bs) => bs.map((b) => b.textContent.split(' = ')[0]));
  const labSums = lab('trace', '--decoder', 'reed', '--r', '2', '--m', '6', '--format', 'json', '--check-sums', word).out;
  check(await page.evaluate(() => window.rmcodesWorkbench.lastCheckSumsText) === labSums,
        'the page\'s trace with check sums is the lab\'s');
  const vote = JSON.parse(labSums).degrees[0].votes.find((v) => v.monomial === 'v2v5');
  const expected = vote.check_sums;
  // Each sum's value shown is its positions' bits added modulo 2, on the received word (the
  // highest degree votes on it); the ones among them are the vote's.
  const values = await page.$$eval('#wb-reed .wb-sums button', (bs) => bs.map((b) => Number(b.textContent.split(' = ')[1])));
  const added = expected.map((sum) => sum.reduce((x, p) => x ^ Number(word[p]), 0));
  check(JSON.stringify(values) === JSON.stringify(added) && added.filter((v) => v === 1).length === vote.ones,
        'a monomial\'s check sum values', values.join(''));
  const sorted = (sum) => [...sum].sort((a, b) => a - b).join('+');
  check(JSON.stringify(sums) === JSON.stringify(expected.map((sum) => sum.join('+'))), 'a monomial\'s check sums are the lab\'s', sums.join(' '));
  const lit = () => page.$eval('#wb-reed .wb-sums-box .wb-grid', (grid) => [...grid.wbMarks.keys()].sort((a, b) => a - b).join('+'));
  check(await lit() === sorted(expected[0]), 'the first sum\'s positions lit in the grid', await lit());
  await page.click('#wb-reed .wb-sums button:nth-child(3)');
  check(await lit() === sorted(expected[2]), 'a click on a sum lights its positions', await lit());

  let clicked = false;
  for (let ones = 1; ones < 12 && !clicked; ++ones) {
    const w = '0'.repeat(ones) + '1' + '0'.repeat(31 - ones);
    await decode('second', 5, 2, w);
    const position = await page.$('#wb-second button[data-i]');
    if (position) {
      await position.click();
      const trace = JSON.parse(lab('trace', '--decoder', 'second-type', '--r', '2', '--m', '5', '--format', 'json', w).out);
      const c = trace.corrected[0];
      const shown = await text(page, '#wb-second .wb-pairs');
      check(shown.includes(`Pozitsia ${c.position}: ot dvoykite s neya ${c.ones} reshiha 1, ${c.zeros} reshiha 0, ${c.undecided}`),
            'a corrected position\'s pair votes', shown);
      clicked = true;
    }
  }
  check(clicked, 'a word with a corrected position');
}

// --- The code's algebra: matrices, encoding, weights, a flat and a split as the lab's -----
{
  await showTool(page, 'code');
  const withoutSeconds = (json) => JSON.stringify({...json, seconds: undefined});
  for (const [r, m, message, polynomial] of [[1, 3, '0011', false], [2, 5, 'v1v2+v3+1', true], [3, 7, '1', true],
                                             [0, 4, '1', false], [4, 4, '1 0 1 1 0 0 0 0 0 0 0 0 0 0 0 1', false],
                                             [5, 10, 'v1v2v3v4v5+v10', true]]) {
    const name = `RM(${r},${m})`;
    await setNumber(page, 'wb-code', 'r', r);
    await setNumber(page, 'wb-code', 'm', m);
    await paste(page, '#wb-code input[name="message"]', message);
    await page.$eval('#wb-code input[name="polynomial"]', (box, on) => { box.checked = on; }, polynomial);
    await page.evaluate(() => [...document.querySelectorAll('#wb-code button')].find((b) => b.textContent === 'Pokazhi koda').click());
    const shown = await page.evaluate(() => window.rmcodesWorkbench.tools.code);
    const generator = JSON.parse(lab('matrix', '--code', name, '--format', 'json').out);
    const parity = JSON.parse(lab('matrix', '--code', name, '--parity', '--format', 'json').out);
    check(JSON.stringify(shown.matrices.generator) === JSON.stringify(generator), `${name}'s generator matrix is the lab's`);
    check(JSON.stringify(shown.matrices.parity) === JSON.stringify(parity), `${name}'s parity-check matrix is the lab's`);
    const weights = lab('weights', '--code', name, '--format', 'json');
    if (m <= 7) {
      check(withoutSeconds(shown.weights) === withoutSeconds(JSON.parse(weights.out)), `${name}'s weights are the lab's`,
            JSON.stringify(shown.weights).slice(0, 300));
    } else {
      check(!shown.weights.reached && shown.weights.minimum_weight_count === JSON.parse(weights.out).minimum_weight_count,
            `${name}'s weights out of the page's reach, with A_d`);
    }
    const flat = JSON.parse(lab('flats', '--code', name, '--limit', '1', '--format', 'json').out);
    check(JSON.stringify(shown.flat.flat) === JSON.stringify(flat.flats[0]) && shown.flat.count === flat.count,
          `${name}'s first flat is the lab's`);
    const encoded = JSON.parse(spawnSync(labPath, ['encode', '--code', name, '--format', 'jsonl',
                                                   ...(polynomial ? ['--polynomial'] : [])],
                                         {input: message + '\n', encoding: 'utf8'}).stdout);
    check(shown.encoded.message === encoded.message && shown.encoded.word === encoded.word, `${name} encodes ${message} as the lab`);
    const split = JSON.parse(lab('split', '--code', name, '--format', 'json', encoded.word).out);
    check(JSON.stringify(shown.split) === JSON.stringify(split) && split.codeword, `${name}'s split is the lab's`);
  }
  // A row clicked shows its monomial's truth vector.
  await setNumber(page, 'wb-code', 'r', 2);
  await setNumber(page, 'wb-code', 'm', 4);
  await page.evaluate(() => [...document.querySelectorAll('#wb-code button')].find((b) => b.textContent === 'Pokazhi koda').click());
  const box = await page.$eval('#wb-code canvas.wb-matrix', (c) => {
    const b = c.getBoundingClientRect();
    return {x: b.x, y: b.y, row: b.height / 11};
  });
  await page.mouse.click(box.x + 60, box.y + box.row * 5.5);
  const row = await page.evaluate(() => window.rmcodesWorkbench.tools.code.row);
  check(row && row.monomial === 'v1v2' && row.bits === '0000000000001111', 'the sixth row of RM(2,4) is v1v2', JSON.stringify(row));
  // A message of the wrong length, or a polynomial of too high a degree, is refused where the
  // lab refuses it, in the page's words.
  for (const [message, polynomial, words] of [['101', false, 'saobshtenieto tryabva da ima 11 bita (znak 4)'],
                                               ['v1v2v3', true, 'term ot stepen 3']]) {
    await paste(page, '#wb-code input[name="message"]', message);
    await page.$eval('#wb-code input[name="polynomial"]', (box, on) => { box.checked = on; }, polynomial);
    await page.evaluate(() => [...document.querySelectorAll('#wb-code button')].find((b) => b.textContent === 'Kodirai').click());
    const shown = await text(page, '#wb-code .wb-out .wb-fault');
    check(shown.includes(words), `the message ${message} refused in Bulgarian`, shown);
  }
}

// --- The simulation: the lab's CSV for the same seed, a stop ----------------------------
async function simulate(settings, target = page) {
  await showTool(target, 'sim');
  await target.$eval('#wb-sim', (panel, s) => {
    const set = (selector, value) => {
      const e = panel.querySelector(selector);
      e.value = value;
      e.dispatchEvent(new Event('change', {bubbles: true}));
    };
    set('input[name="r"]', s.r);
    set('input[name="m"]', s.m);
    set('select[name="channel"]', s.channel);
    // The decoders by their names: a box of its own for those without a size; for the others
    // the next chooser of their kind (another added by its +), its sizes by their text.
    panel.querySelectorAll('.wb-decoders input[type="checkbox"]').forEach((box) => { box.checked = false; });
    const used = {};
    for (const name of s.decoders) {
      const sizes = [...name.matchAll(/\d+/g)].map((d) => d[0]);
      const kind = sizes.length === 0 ? name : name.includes('/') ? 'ensemble-lists' : name.split(':')[0];
      const boxes = () => panel.querySelectorAll(`.wb-decoders input[value="${kind}"]`);
      used[kind] = (used[kind] || 0) + 1;
      if (boxes().length < used[kind]) {
        panel.querySelector(`.wb-decoders button[value="${kind}"]`).click();
      }
      const box = boxes()[used[kind] - 1];
      box.checked = true;
      box.parentElement.querySelectorAll('select').forEach((select, i) => { select.value = sizes[i]; });
    }
    set('input.wide', s.points);
    set('input[name="words"]', s.words);
    set('input[name="target"]', s.target);
    set('input[name="seed"]', s.seed);
    [...panel.querySelectorAll('button')].find((b) => b.textContent === 'Start').click();
  }, settings);
}
// Every column but us_per_word, the one that depends on the machine (found by its name).
const withoutTime = (csv) => {
  const lines = csv.trim().split('\n');
  const time = lines[0].split(',').indexOf('us_per_word');
  return lines.map((line) => line.split(',').filter((_, i) => i !== time).join(','));
};
{
  const runs = [
    {r: 2, m: 5, channel: '0', decoders: ['reed', 'second-type'], points: '0.01:0.01:0.05', words: '1000', target: '0', seed: '7',
     lab: ['--decoder', 'reed,second-type', '--channel', 'bsc', '--p', '0.01:0.01:0.05', '--max-words', '1000']},
    {r: 1, m: 6, channel: '1', decoders: ['reed', 'hadamard'], points: '0:1:3', words: '3000', target: '40', seed: '12345',
     lab: ['--decoder', 'reed,hadamard', '--channel', 'awgn', '--ebn0', '0:1:3', '--max-words', '3000',
           '--target-errors', '40']},
    {r: 2, m: 5, channel: '1', decoders: ['reed', 'soft-reed', 'recursive', 'ml', 'list:8'], points: '1:1:3', words: '512', target: '0',
     seed: '3', lab: ['--decoder', 'reed,soft-reed,recursive,ml,list:8', '--channel', 'awgn', '--ebn0', '1:1:3',
                      '--max-words', '512']},
    {r: 3, m: 6, channel: '1', decoders: ['recursive', 'ensemble:8/list:4'], points: '1:1:2', words: '300', target: '0', seed: '5',
     lab: ['--decoder', 'recursive,ensemble:8/list:4', '--channel', 'awgn', '--ebn0', '1:1:2', '--max-words', '300']},
    // Sizes the page chooses, two of a kind among them, the largest of each kind: the names
    // the lab takes, whole in the decoder column.
    {r: 2, m: 5, channel: '1', decoders: ['list:4', 'list:1024', 'ensemble:2', 'ensemble:64', 'ensemble:2/list:2'],
     points: '1:1:2', words: '200', target: '0', seed: '9',
     lab: ['--decoder', 'list:4,list:1024,ensemble:2,ensemble:64,ensemble:2/list:2', '--channel', 'awgn', '--ebn0',
           '1:1:2', '--max-words', '200']},
  ];
  for (const run of runs) {
    await simulate(run);
    await page.waitForFunction(() => !window.rmcodesWorkbench.simulating, {timeout: 60000});
    const csv = await page.evaluate(() => window.rmcodesWorkbench.csv);
    const expected = lab('simulate', '--r', String(run.r), '--m', String(run.m), '--seed', run.seed, ...run.lab).out;
    check(JSON.stringify(withoutTime(csv)) === JSON.stringify(withoutTime(expected)),
          `the simulation's CSV is the lab's (${run.lab.slice(0, 4).join(' ')})`, `page:\n${csv}\nlab:\n${expected}`);
    const downloaded = await page.$eval('#wb-sim a.wb-download', async (a) => (await fetch(a.href)).text());
    check(downloaded === csv, 'the CSV downloaded is the one shown');
    const series = await page.$$eval('#wb-sim .u-legend .u-series', (s) => s.length);
    // And the union bound beside them, the lab's rows.
    check(series === 6 * (run.decoders.length + 1), 'a curve of each rate per decoder, and the bound', String(series));
    const bound = lab('bound', '--r', String(run.r), '--m', String(run.m), ...run.lab.slice(2, 4), ...run.lab.slice(4, 6)).out;
    check(await page.evaluate(() => window.rmcodesWorkbench.bound) === bound.split('\n').slice(1).join('\n'),
          'the union bound drawn is the lab\'s', bound);
  }
  // A long run stopped: the page stays responsive and the worker ends early.
  await simulate({r: 2, m: 9, channel: '0', decoders: ['reed', 'second-type'], points: '0.01:0.01:0.05', words: '1000000',
                  target: '0', seed: '1'});
  await page.waitForFunction(() => document.querySelector('#wb-sim [role="status"]').textContent.startsWith('Tochka'));
  const before = Date.now();
  await page.evaluate(() => [...document.querySelectorAll('#wb-sim button')].find((b) => b.textContent === 'Spri').click());
  await page.waitForFunction(() => !window.rmcodesWorkbench.simulating, {timeout: 5000}).catch(() => {});
  check(!(await page.evaluate(() => window.rmcodesWorkbench.simulating)) && Date.now() - before < 5000,
        'the worker stops on Spri');
  check((await text(page, '#wb-sim [role="status"]')).startsWith('Spryana'), 'the stop is told');
}

// --- Soft decoding: every decoder's result is the lab's on the same LLRs ------------------
{
  await showTool(page, 'soft');
  // The sizes of the two lists and of the ensemble of lists chosen: the first case the page's own.
  for (const [r, m, ebn0, seed, [first, second, ensemble, ofLists]] of [[2, 5, 1.5, 3, [8, 32, 8, 4]],
                                                                         [1, 4, 0, 8, [2, 16, 64, 1]],
                                                                         [3, 6, 12, 1, [1, 1024, 2, 16]]]) {
    if (first !== 8) {
      await page.$eval('#wb-soft', (panel, values) => {
        [...panel.querySelectorAll('.wb-row select')].forEach((select, i) => {
          select.value = String(values[i]);
          select.dispatchEvent(new Event('change'));
        });
      }, [first, second, ensemble, ofLists]);
    }
    await setNumber(page, 'wb-soft', 'r', r);
    await setNumber(page, 'wb-soft', 'm', m);
    await setNumber(page, 'wb-soft', 'ebn0', ebn0);
    await setNumber(page, 'wb-soft', 'seed', seed);
    await page.click('#wb-soft .wb-row button.quiet');
    const llrs = await page.$eval('#wb-soft textarea', (t) => t.value);
    const rows = await page.$$eval('#wb-soft table.wb-soft tbody tr',
                                   (trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent)));
    const names = ['reed', 'soft-reed', 'recursive', `list:${first}`, `list:${second}`,
                   `ensemble:${ensemble}/list:${ofLists}`, 'ml'];
    check(JSON.stringify(rows.slice(3, 6).map((row) => row[0])) === JSON.stringify(names.slice(3, 6)),
          'soft tab: the lists and the ensemble of the sizes chosen', JSON.stringify(rows.map((row) => row[0])));
    const sent = (await text(page, '#wb-soft .wb-note:nth-of-type(2)')).replace('Izpratena: ', '');
    names.forEach((name, i) => {
      const run = spawnSync(labPath, ['decode', '--r', String(r), '--m', String(m), '--decoder', name,
                                      '--input', 'llr'], {input: llrs + '\n', encoding: 'utf8'});
      const expected = run.status === 2 ? null : run.stdout.trim();
      const shown = rows[i][1];
      check(expected === null ? shown.startsWith('ne se prilaga') :
            expected === 'undecodable' ? shown.startsWith('nedekodiruema') : shown === expected,
            `soft tab: ${name} on RM(${r},${m}) as the lab decodes`, `page ${shown}, lab ${expected}`);
    });
    check(rows.every((row) => !/^[01]+$/.test(row[1]) || row[2] === (row[1] === sent ? 'da' : 'ne')),
          'soft tab: each result marked whether it is the word sent');
    if (ebn0 >= 12) {
      check(rows.every((row) => row[1].startsWith('ne se prilaga') || row[2] === 'da'),
            'soft tab: with almost no noise every decoder gives the word sent');
    }
    const nodes = await page.$$eval('#wb-soft .wb-tree [role="treeitem"]', (items) => items.length);
    check(nodes > 0, 'soft tab: the recursion tree is drawn');
  }
  await paste(page, '#wb-soft textarea', '1 2 x');
  await page.evaluate(() => [...document.querySelectorAll('#wb-soft button')].find((b) => b.textContent === 'Dekodirai').click());
  check((await text(page, '#wb-soft .wb-fault')) === "LLR ne se chetat na myasto 5: 'x' ne e realno chislo.",
        'soft tab: a bad LLR is told with its place', await text(page, '#wb-soft .wb-fault'));
  // The module's bound on an LLR and its floor near 0, in the page's words.
  for (const [pasted, told] of [
    ['1 1e301', "LLR ne se chetat na myasto 3: '1e301' e izvan granitsata na LLR, |L| <= 1e300."],
    ['1 -1e-400', "LLR ne se chetat na myasto 3: '-1e-400' e po-blizo do 0 ot nai-malkoto normalno chislo, 2.2e-308."],
    ['1', 'LLR ne se chetat na myasto 2: dumata ima 1 chislo, a ne 64.'],
  ]) {
    await paste(page, '#wb-soft textarea', pasted);
    await page.evaluate(() => [...document.querySelectorAll('#wb-soft button')].find((b) => b.textContent === 'Dekodirai').click());
    check((await text(page, '#wb-soft .wb-fault')) === told, `soft tab: '${pasted}' is refused in the page's words`,
          await text(page, '#wb-soft .wb-fault'));
  }
  // An Eb/N0 outside the lab's range is refused before anything is sent: the LLRs stay.
  for (const ebn0 of ['4000', '-4000', '']) {
    await paste(page, '#wb-soft textarea', '1 2 3');
    await page.$eval('#wb-soft input[name="ebn0"]', (input, value) => { input.value = value; }, ebn0);
    await page.click('#wb-soft .wb-row button.quiet');
    check((await text(page, '#wb-soft .wb-fault')) === 'Eb/N0 e ot -100 do 100 dB.' &&
          (await page.$eval('#wb-soft textarea', (t) => t.value)) === '1 2 3',
          `soft tab: Eb/N0 '${ebn0}' is refused with the lab's range`, await text(page, '#wb-soft .wb-fault'));
  }
}

// --- The page says what is so: no answer of other inputs, the module's ranges and faults in
// the page's language, every cell and bar told --------------------------------------------
{
  // A vector stays only beside the polynomial and m it is of.
  await showTool(page, 'poly');
  await setNumber(page, 'wb-poly', 'm', 3);
  await paste(page, '#wb-poly input[name="polynomial"]', 'v1+v2v3');
  await page.click('#wb-poly .wb-row button');
  await paste(page, '#wb-poly input[name="polynomial"]', 'v1+v2');
  check((await answers(page, 'wb-poly')).length === 0, 'no vector left beside a changed polynomial');
  await page.click('#wb-poly .wb-row button');
  await setNumber(page, 'wb-poly', 'm', 4);
  check((await answers(page, 'wb-poly')).length === 0, 'no vector left beside a changed m');
  // The truth table: the variables and the terms under headings of their own.
  await page.click('#wb-poly .wb-row button');
  const heads = await page.$$eval('#wb-poly thead tr', (trs) => trs.map((tr) => [...tr.children].map((th) => th.textContent)));
  check(JSON.stringify(heads) === JSON.stringify([['promenlivi', 'termove', 'sbor'], ['v1', 'v2', 'v3', 'v4', 'v1', 'v2']]),
        'the truth table heads its variables and its terms apart', JSON.stringify(heads));

  // The second type's codes are the library's: m = 2 refused, and said so with its range.
  check(lab('trace', '--decoder', 'second-type', '--r', '2', '--m', '2', '0000').status !== 0,
        'the lab refuses the second type at m = 2');
  await showTool(page, 'second');
  await setNumber(page, 'wb-second', 'm', 2);
  const refused = await text(page, '#wb-second .wb-fault');
  check(refused === 'Tozi dekoder dekodira RM(2,m), m ot 3 do 9.' &&
        await page.$eval('#wb-second input[name="m"]', (i) => i.min === '3' && i.max === '9'),
        'the second type\'s m from 3 to 9, as the library says', refused);

  // Faults in the page's words, never the library's English.
  const english = /\b(the|is|not|a|decodes|number|points|range)\b/;
  await showTool(page, 'poly');
  for (const [m, polynomial] of [[3, 'v1v5'], [3, '1v1'], [2, 'v'], [4, 'v1++v2'], [3, 'v1+'], [3, ' '], [3, 'v1x'], [3, 'v1 1']]) {
    await setNumber(page, 'wb-poly', 'm', m);
    await paste(page, '#wb-poly input[name="polynomial"]', polynomial);
    await page.click('#wb-poly .wb-row button');
    const fault = await text(page, '#wb-poly .wb-fault');
    check(fault.startsWith('Polinomat ne se chete') && !english.test(fault) && !fault.includes('nepoznata'),
          `the fault of ${polynomial} in the page's words`, fault);
  }
  await showTool(page, 'sim');
  for (const points of ['', '0.1:0.2', 'x', '0.3:0.1:0.1', '0:0.00001:1']) {
    await page.$eval('#wb-sim input.wide', (input, v) => { input.value = v; }, points);
    await page.evaluate(() => [...document.querySelectorAll('#wb-sim button')].find((b) => b.textContent === 'Start').click());
    const fault = await text(page, '#wb-sim .wb-fault');
    check(fault.startsWith('Tochkite ne se chetat') && !english.test(fault) && !fault.includes('nepoznata'),
          `the fault of the points '${points}' in the page's words`, fault);
  }
  await page.$eval('#wb-sim input[name="m"]', (input) => { input.value = '2'; });
  await page.$eval('#wb-sim input.wide', (input) => { input.value = '0.01'; });
  await page.evaluate(() => [...document.querySelectorAll('#wb-sim button')].find((b) => b.textContent === 'Start').click());
  const simFault = await text(page, '#wb-sim .wb-fault');
  check(simFault.includes('ne dekodira RM(2,2)') && simFault.includes('m ot 3 do 9') && !english.test(simFault),
        'a decoder the simulation cannot run, in the page\'s words', simFault);
  // Points the lab refuses are refused here before a run starts: an Eb/N0 outside its range,
  // and a target of errors alone where the channel can give no error.
  // The decoders the lab refuses, refused in the page's words.
  for (const [r, m, decoders, expected] of [
    [3, 6, ['ml'], 'Dekoderat ML ne dekodira RM(3,6): toy dekodira RM(r,m) s k - m - 1 <= 20'],
    [2, 5, ['list:4', 'list:4'], 'Dekoderat list:4 e izbran dvazhdi.'],
    [2, 5, ['reed', 'soft-reed', 'recursive', 'ml', 'list:1', 'list:2', 'list:4'], 'Izberete nai-mnogo 6 dekodera.'],
    [2, 5, [], 'Izberete pone edin dekoder.']]) {
    await simulate({r, m, channel: '1', decoders, points: '1', words: '10', target: '0', seed: '1'});
    const refused = await text(page, '#wb-sim .wb-fault');
    check(refused.startsWith(expected) && !english.test(refused), `the simulation refuses ${decoders.join(',') || 'no decoder'}`,
          refused);
  }
  for (const [channel, points, words, target, expected] of [['1', '-4000', '100', '0', 'Eb/N0 e ot -100 do 100 dB'],
                                                             ['0', '0', '0', '5', 'kanalat ne dava greshki'],
                                                             ['0', '1e-20', '0', '5', 'kanalat ne dava greshki']]) {
    await simulate({r: 1, m: 4, channel, decoders: ['reed'], points, words, target, seed: '1'});
    const refused = await text(page, '#wb-sim .wb-fault');
    check(refused.includes(expected), `the simulation refuses ${points} (channel ${channel}, target ${target})`, refused);
  }

  // A cell of a grid tells its position and its bits v1..vm under the pointer; the rows are led
  // by the positions of their first cells.
  await decode('reed', 4, 1, '0110 1001 0110 1000');
  const box = await page.$eval('#wb-reed .wb-grid.received', (c) => {
    const b = c.getBoundingClientRect();
    const layout = c.wbLayout || {width: b.width, gutter: 0, cell: b.width / 16};
    const zoom = b.width / layout.width;
    // The cell of position 13: row 0, column 13.
    return {x: b.left + (layout.gutter + 13.5 * layout.cell) * zoom, y: b.top + 0.5 * layout.cell * zoom};
  });
  await page.mouse.move(box.x, box.y);
  const tip = await page.evaluate(() => {
    const t = document.querySelector('.wb-tip');
    return t && !t.hidden ? t.textContent : '';
  });
  check(tip === 'pozitsia 13 (v1..v4 = 1101): 0', 'a grid cell told under the pointer', tip);
  await page.mouse.move(1, 1);

  // The spectrum: a tie of four magnitudes colours all four; negative bars below the axis,
  // whose scale is written; a bar's value told.
  await decode('hadamard', 2, 1, '0001');
  const bars = await page.$$eval('#wb-hadamard .wb-spectrum i', (is) => is.map((i) => i.className));
  check(JSON.stringify(bars) === JSON.stringify(['peak', 'peak', 'peak', 'peak below']), 'a four-way tie coloured whole',
        JSON.stringify(bars));
  const axis = await page.$$eval('#wb-hadamard .wb-axis-y span', (ss) => ss.map((s) => s.textContent));
  check(JSON.stringify(axis) === JSON.stringify(['+2', '0', '-2']), 'the spectrum\'s scale', JSON.stringify(axis));
  const titles = await page.$$eval('#wb-hadamard .wb-spectrum span', (ss) => ss.map((s) => s.title));
  check(titles[3] === 'u = 3 (v1..v2: 11): -2', 'a bar\'s value and sign', titles[3]);
}

// --- The simulation shows only the run going on ---------------------------------------
{
  await simulate({r: 1, m: 4, channel: '0', decoders: ['reed'], points: '0.01:0.01:0.03', words: '500', target: '0', seed: '3'});
  await page.waitForFunction(() => !window.rmcodesWorkbench.simulating, {timeout: 60000});
  const first = await page.$$eval('#wb-sim .wb-table tbody tr', (rows) => rows.length);
  check(first === 3, 'the first run shown', `${first} rows; ${await text(page, '#wb-sim [role="status"]')} ${await page.evaluate(() => window.rmcodesWorkbench.csv)}`);
  // A second, long run: from its Start to its Stop nothing of the first is shown or offered.
  await simulate({r: 2, m: 9, channel: '0', decoders: ['reed', 'second-type'], points: '0.01:0.01:0.05', words: '1000000',
                  target: '0', seed: '1'});
  const shown = async () => page.evaluate(() => ({
    rows: document.querySelectorAll('#wb-sim .wb-table tbody tr').length,
    plot: document.querySelectorAll('#wb-sim .wb-plot .u-legend .u-series').length,
    csv: window.rmcodesWorkbench.csv,
    download: !document.querySelector('#wb-sim a.wb-download').hidden,
  }));
  const during = await shown();
  check(JSON.stringify(during) === JSON.stringify({rows: 0, plot: 0, csv: '', download: false}),
        'a new run starts with nothing of the one before', JSON.stringify(during));
  await page.waitForFunction(() => document.querySelector('#wb-sim [role="status"]').textContent.startsWith('Tochka'));
  await page.evaluate(() => [...document.querySelectorAll('#wb-sim button')].find((b) => b.textContent === 'Spri').click());
  await page.waitForFunction(() => !window.rmcodesWorkbench.simulating, {timeout: 5000}).catch(() => {});
  const after = await shown();
  check(after.rows === 0 && after.csv === '' && !after.download, 'a run stopped before its first point offers no rows',
        JSON.stringify(after));
}

// --- The accessibility tree holds the results ------------------------------------------
{
  await decode('reed', 3, 1, '01111010');
  const tree = JSON.stringify(await page.accessibility.snapshot({interestingOnly: false}));
  check(tree.includes('Dumata e dekodirana') && tree.includes('01011010') && tree.includes('Rabotno myasto'),
        'the decoded word and its verdict in the accessibility tree');
}

// --- Screenshots, and a phone's width: no horizontal scrolling, controls reachable ------
async function shoot(target, name, width, height) {
  for (const tool of kTools) {
    await showTool(target, tool);
    if (tool === 'poly') {
      await setNumber(target, 'wb-poly', 'm', 4);
      await paste(target, '#wb-poly input[name="polynomial"]', 'v1v2+v3v4+1');
      await target.click('#wb-poly .wb-row button');
    }
    if (tool === 'anf') {
      await paste(target, '#wb-anf textarea', '0001 0111 0111 1110');
      await target.click('#wb-anf .wb-row button');
    }
    if (['reed', 'second', 'hadamard'].includes(tool)) {
      await setNumber(target, `wb-${tool}`, 'm', 5);
      await setNumber(target, `wb-${tool}`, 'e', 2);
      await target.click(`#wb-${tool} .wb-row button.quiet`);
    }
    if (tool === 'reed') {
      await target.click('#wb-reed button.mono');
    }
    if (tool === 'soft') {
      await setNumber(target, 'wb-soft', 'ebn0', 1.5);
      await target.click('#wb-soft .wb-row button.quiet');
    }
    if (tool === 'sim') {
      await simulate({r: 2, m: 5, channel: '0', decoders: ['reed', 'second-type'], points: '0.01:0.01:0.08', words: '2000',
                      target: '0', seed: '1'}, target);
      await target.waitForFunction(() => !window.rmcodesWorkbench.simulating, {timeout: 60000});
    }
    const fit = await target.evaluate(() => {
      const panel = document.querySelector('#wb-panels > [role="tabpanel"]:not([hidden])');
      const outside = [...panel.querySelectorAll('button, input, select, textarea, a')]
          .filter((c) => c.getClientRects().length > 0 && c.getBoundingClientRect().right > innerWidth + 0.5)
          .map((c) => c.outerHTML.slice(0, 80));
      return {scroll: document.documentElement.scrollWidth, width: innerWidth, outside};
    });
    check(fit.scroll <= fit.width && fit.outside.length === 0, `${name}: the ${tool} tab fits its width`,
          JSON.stringify(fit));
    await target.screenshot({path: join(dirname(pagePath), `workbench-${name}-${tool}.png`), fullPage: name === 'phone'});
  }
}
await shoot(page, 'laptop', 1920, 1080);
await page.close();
{
  const phone = await openPage({width: 390, height: 844});
  // The face tabs come first; the workbench's controls are reachable by Tab.
  const tabs = await phone.$$eval('#face-tabs button', (bs) => bs.map((b) => b.getBoundingClientRect().right <= innerWidth));
  check(tabs.length === 2 && tabs.every(Boolean), 'phone: the face tabs in view');
  await shoot(phone, 'phone', 390, 844);
  await phone.evaluate(() => window.rmcodesWorkbench.showFace('face-tab-console'));
  check(await phone.$eval('#workbench-face', (f) => getComputedStyle(f).display === 'none'), 'phone: one face at a time');
  await phone.close();
}

await close();
if (failures > 0) {
  console.log(`${failures} checks failed`);
  process.exit(1);
}
console.log('the workbench: every check passed');
