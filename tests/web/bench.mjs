// make web-bench: the page's figures beside their goals, measured in headless Chromium on
// SwiftShader, with the desktop game measured in the same run for the comparisons.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchBrowser, openPage, option, root, startServer, waitFor } from './lib.mjs';

const dir = path.resolve(option('dir', 'build-web'));
const desktop = path.resolve(option('desktop', 'build/lanerush'));
const frameSeconds = Number(option('seconds', '10'));

function row(name, value, goal, ok) {
  console.log(`${name.padEnd(44)} ${value.padStart(12)}   goal ${goal.padEnd(22)} ${ok ? 'met' : 'NOT MET'}`);
}

// The desktop game, in a fresh data folder, with its summary.
function runDesktop(args, env = {}) {
  const data = mkdtempSync(path.join(tmpdir(), 'lanerush-bench-'));
  try {
    const started = process.hrtime.bigint();
    const out = execFileSync(desktop, ['--data-dir', data, '--summary', 'json', ...args],
      { env: { ...process.env, ...env }, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    return { seconds, summary: JSON.parse(out.trim().split('\n').pop()) };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// The game seconds the desktop's start-up takes to the start menu: the shortest headless run
// that ends there.
function desktopStartUpSeconds() {
  let lo = 0, hi = 30;
  while (hi - lo > 0.05) {
    const mid = (lo + hi) / 2;
    const { summary } = runDesktop(['--headless', '--seed', '1', '--sim-seconds', mid.toFixed(3)]);
    if (summary.menu === 'Start') hi = mid; else lo = mid;
  }
  return hi;
}

// The desktop's frame in an offscreen window at 1280x720: the difference of a long and a short
// run, so the start-up drops out.
function desktopFrameMs() {
  const args = ['--quick-run', '--traffic', 'two-way', '--density', '12', '--autopilot',
    '--seed', '1', '--size', '1280x720'];
  const env = { SDL_VIDEODRIVER: 'offscreen' };
  const short = runDesktop([...args, '--frames', '120'], env);
  const long = runDesktop([...args, '--frames', '720'], env);
  return ((long.seconds - short.seconds) / 600) * 1000;
}

const server = await startServer(dir);
let exitCode = 0;
try {
  // First visit: the page from nothing, compressed as the server sends it.
  const browser = await launchBrowser({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const { page } = await openPage(browser.context, server.url + '?seed=1', []);
  await waitFor(page, 'the start menu', (s) => s.menu === 'Start', 120);
  const load = await page.evaluate(() => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return {
      bytes: entries.reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0),
      firstFrame: window.lanerush.firstFrameAt / 1000,
      startMenu: window.lanerush.startMenuAt / 1000,
    };
  });

  // A drive in two-way traffic at density 12, the autopilot at the wheel.
  await page.goto(server.url + '?quick-run&traffic=two-way&density=12&autopilot&seed=1&pixel-ratio=1');
  await waitFor(page, 'the drive', (s) => s.menu === 'Playing' && s.state === 'PLAYING', 120);
  await page.waitForTimeout(2000);
  await page.evaluate(() => { window.lanerush.frameWork = []; });
  const webFrame = await page.evaluate((seconds) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    const until = last + seconds * 1000;
    function tick(now) {
      times.push(now - last);
      last = now;
      if (now < until) requestAnimationFrame(tick); else resolve(times);
    }
    requestAnimationFrame(tick);
  }), frameSeconds);
  const work = await page.evaluate(() => window.lanerush.frameWork.slice());
  await browser.close();
  const workMs = work.reduce((a, b) => a + b, 0) / Math.max(1, work.length);
  const sorted = webFrame.slice(1).sort((a, b) => a - b);
  const webMs = sorted.reduce((a, b) => a + b, 0) / sorted.length;
  const p95 = sorted[Math.floor(sorted.length * 0.95)];

  const startUp = desktopStartUpSeconds();
  const deskMs = desktopFrameMs();

  console.log(`web-bench: headless Chromium on SwiftShader, the page at ${server.url}`);
  row('transfer size, compressed', `${(load.bytes / 1e6).toFixed(2)} MB`, '<= 6 MB', load.bytes <= 6e6);
  row('page load to the first frame', `${load.firstFrame.toFixed(2)} s`, '<= 2 s', load.firstFrame <= 2);
  row('page load to the start menu', `${load.startMenu.toFixed(2)} s`,
    `<= ${(startUp + 0.5).toFixed(2)} s (desktop ${startUp.toFixed(2)} + 0.5)`, load.startMenu <= startUp + 0.5);
  row('frame, 1280x720 two-way density 12 (mean)', `${webMs.toFixed(1)} ms`,
    `<= ${(2 * deskMs).toFixed(1)} ms (2x desktop)`, webMs <= 2 * deskMs);
  row('  the same, 95th percentile', `${p95.toFixed(1)} ms`, '', true);
  row('  of which the game\'s own work (wasm)', `${workMs.toFixed(1)} ms`, '', true);
  row('  frames per second', `${(1000 / webMs).toFixed(1)}`, '>= 30 (goal)', 1000 / webMs >= 30);
  row('desktop offscreen frame, the same drive', `${deskMs.toFixed(1)} ms`, '(for the comparison)', true);
} catch (e) {
  console.log(`web-bench: ${e.message}`);
  exitCode = 1;
} finally {
  server.stop();
}
process.exit(exitCode);
