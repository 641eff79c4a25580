// What the page's browser tests share: a local server on a free port, headless Chromium kept
// off the network, and a player's hands on the page (taps, held fingers, the device's tilt).
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');

export function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// Chromium from CHROMIUM, else the first on PATH; never a browser of the driver's own.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch { /* not this one */ }
  }
  throw new Error('no Chromium found: install Debian\'s chromium, or set CHROMIUM to its path');
}

// The page's folder served on a free port of the loopback address only.
export async function startServer(dir) {
  const server = spawn('python3', [path.join(root, 'scripts/web-server.py'), '--dir', dir,
    '--port', '0', '--bind', '127.0.0.1'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the web server did not start')), 15000);
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /localhost:(\d+)/.exec(text);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    });
    server.on('exit', (code) => reject(new Error(`the web server stopped (exit ${code})`)));
  });
  return { url: `http://localhost:${port}/`, stop: () => server.kill() };
}

// Headless Chromium drawing WebGL 2 in software, with every call home switched off.
// `device` adds to the context: a phone's viewport, pixel ratio and isMobile.
export async function launchBrowser(device = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'lanerush-chromium-'));
  const asRoot = process.getuid?.() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    // Chromium's sandbox does not start as root; everyone else keeps it.
    chromiumSandbox: !asRoot,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--disable-default-apps', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required'],
    viewport: { width: 1280, height: 720 },
    hasTouch: true,
    ...device,
  });
  return {
    context,
    close: async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); },
  };
}

// The page with its console watched: errors are kept for the end of the test.
export async function openPage(context, url, errors) {
  const page = context.pages()[0] || await context.newPage();
  const watch = (p) => {
    // Errors, and the GL errors WebGL reports only as warnings.
    p.on('console', (m) => {
      if (m.type() === 'error' || /GL_INVALID|WebGL: /.test(m.text())) errors.push(m.text());
    });
    p.on('pageerror', (e) => errors.push(String(e)));
  };
  if (!page._lanerushWatched) { watch(page); page._lanerushWatched = true; }
  await page.goto(url);
  const cdp = await context.newCDPSession(page);
  return { page, cdp };
}

export const state = (page) => page.evaluate(() => window.lanerush.state && window.lanerush.state());
export const buttons = (page) =>
  page.evaluate(() => JSON.parse(Module.ccall('lanerush_buttons', 'string', [], [])));
export const texts = (page) =>
  page.evaluate(() => JSON.parse(Module.ccall('lanerush_texts', 'string', [], [])));

export async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await page.evaluate(() => window.lanerush && window.lanerush.state && window.lanerush.state());
    if (last && (await test(last))) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`${what}: not within ${seconds} s (last state ${JSON.stringify(last)})`);
}

export async function findButton(page, name, seconds = 10) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const b = (await buttons(page)).find((x) => x.name === name);
    if (b) return b;
    if (Date.now() > until) throw new Error(`no ${name} on screen within ${seconds} s`);
    await page.waitForTimeout(200);
  }
}

// Fingers on the touchscreen, each with its own id, as a phone reports them.
export class Hands {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  points() { return [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id })); }
  async press(id, x, y) {
    this.down.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  // Chromium releases the fingers missing from the list it is given; the last goes with an
  // empty touchEnd.
  async release(id) {
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', this.down.size
      ? { type: 'touchMove', touchPoints: this.points() } : { type: 'touchEnd', touchPoints: [] });
  }
  async tap(page, button, id = 1) {
    await this.press(id, button.x, button.y);
    await page.waitForTimeout(120);
    await this.release(id);
  }
}

export async function tilt(cdp, gamma) {
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 0, gamma });
}

export function exists(file) { return existsSync(file); }
