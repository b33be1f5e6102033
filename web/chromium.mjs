// SPDX-License-Identifier: MIT
// The browser the page's tests and benchmark drive: Debian's Chromium, found by a setting
// (RMCODES_CHROMIUM) or on the PATH, never one a tool downloads, headless, with a fresh profile.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

function chromiumPath() {
  if (process.env.RMCODES_CHROMIUM) {
    return process.env.RMCODES_CHROMIUM;
  }
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
      .toString().trim();
}

// The browser, and a close that also removes its profile.
export async function launchChromium() {
  const profile = mkdtempSync(join(tmpdir(), 'rmcodes-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');  // Chromium will not start as root without it
  }
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args});
  const close = async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}
