// SPDX-License-Identifier: MIT
// Puts the page together: web/page.html with the terminal's script and style, the program
// (its wasm inside) and the page's script inlined, into one HTML file that needs nothing else.
// Usage: node tools/make-page.mjs path/to/rmcodes_page.js path/to/rmcodes_workbench.js
//        path/to/rmcodes.html
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const [programPath, workbenchPath, outputPath] = process.argv.slice(2);
const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const modules = join(root, 'web', 'node_modules');
const read = (path) => readFileSync(path, 'utf8');

// A script inlined in HTML must not close its own element early, and its source map comment
// would make a browser ask for a file that is not there.
const asScript = (text) =>
  text.replaceAll('</script', '<\\/script').replace(/^\/\/# sourceMappingURL=.*$/gm, '');

// The version in the footer: the commit the page was built from, and the day.
function version() {
  const day = new Date().toISOString().slice(0, 10);
  try {
    const commit = execFileSync('git', ['-C', root, 'describe', '--always', '--dirty'],
                                {stdio: ['ignore', 'pipe', 'ignore']}).toString().trim();
    return `${commit} (${day})`;
  } catch {
    return day;  // built outside a git checkout
  }
}

const pieces = {
  'version': version(),
  'xterm.css': read(join(modules, '@xterm/xterm/css/xterm.css')),
  'xterm.js': asScript(read(join(modules, '@xterm/xterm/lib/xterm.js'))),
  'addon-fit.js': asScript(read(join(modules, '@xterm/addon-fit/lib/addon-fit.js'))),
  'rmcodes.js': asScript(read(programPath)),
  'page.js': asScript(read(join(root, 'web', 'page.js'))),
  'uplot.css': read(join(modules, 'uplot/dist/uPlot.min.css')),
  'uplot.js': asScript(read(join(modules, 'uplot/dist/uPlot.iife.min.js'))),
  'workbench.css': read(join(root, 'web', 'workbench.css')),
  // The workbench's program and its worker are kept as text: the page starts the program from
  // it, and the worker is made of both.
  'workbench-program': asScript(read(workbenchPath)),
  'workbench_worker.js': asScript(read(join(root, 'web', 'workbench_worker.js'))),
  'workbench.js': asScript(read(join(root, 'web', 'workbench.js'))),
};
let page = read(join(root, 'web', 'page.html'));
for (const [name, text] of Object.entries(pieces)) {
  const mark = `/*INLINE ${name}*/`;
  if (!page.includes(mark)) {
    throw new Error(`web/page.html has no place for ${name}`);
  }
  page = page.replace(mark, () => text);
}
writeFileSync(outputPath, page);
console.log(`${outputPath}: ${page.length} bytes`);
