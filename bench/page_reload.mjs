// The page reloading its activity list in the real program (a real window under Xvfb, driven by
// WebKitWebDriver as the real-window tests drive it), beside the floor of the channel that carries it.
//
//   xvfb-run -a node bench/page_reload.mjs <build-dir> [rows=20000,100000] [repetitions=5]
//
// For each count the program starts on a fresh data folder holding that many activities
// (bench/stored_activities.sql), and three measurements take turns inside the page:
// - reload: the list as the page's invoke() gets it (the command, its ticket, the answer channel, parsing);
// - floor: the same text, already waiting under a ticket, moved over the answer channel and parsed;
// - scheme: the same bytes moved over the custom scheme instead (as a raw-byte answer) and parsed;
// - parse: parsing alone, of the same text already in the page.
// The order of the four turns from one round to the next, so the garbage one leaves weighs on each alike.
// Medians are printed, with reload / floor, the ratio the list is held to.
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));
const [buildArg, rowsArg = '20000,100000', repetitionsArg = '5'] = process.argv.slice(2);
if (!buildArg) {
  console.error('usage: xvfb-run -a node bench/page_reload.mjs <build-dir> [rows=20000,100000] [repetitions=5]');
  process.exit(2);
}

const work = await mkdtemp(join(tmpdir(), 'paceloom-bench-'));
process.env.PACELOOM_PROGRAM = join(resolve(buildArg), 'paceloom');
process.env.PACELOOM_E2E_LOGS = join(work, 'logs');
process.env.PACELOOM_SCREENSHOTS = join(work, 'screenshots');
const { Session } = await import('../tests/e2e/webdriver.mjs');

const fetchList = `fetch('ipc://localhost/list_activities',
  { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' })`;
const channel = 'window.webkit.messageHandlers.paceloomAnswer';

// Each script answers the milliseconds it took and the number of rows it parsed.
const scripts = {
  reload: `
    const started = performance.now();
    const response = await ${fetchList};
    const rows = response.headers.get('content-type') === 'application/x-paceloom-ticket'
      ? JSON.parse(await ${channel}.postMessage(await response.text()))
      : await response.json();
    return { ms: performance.now() - started, rows: rows.length };`,
  floor: `
    const ticket = await (await ${fetchList}).text();
    // The program settles after answering (its copies of the text are freed) before the timing starts.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const started = performance.now();
    const rows = JSON.parse(await ${channel}.postMessage(ticket));
    return { ms: performance.now() - started, rows: rows.length };`,
  scheme: `
    const started = performance.now();
    const response = await fetch('ipc://localhost/read_activity_file',
      { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{"id":"strava:1"}' });
    const rows = JSON.parse(new TextDecoder().decode(await response.arrayBuffer()));
    return { ms: performance.now() - started, rows: rows.length };`,
  parse: `
    const started = performance.now();
    const rows = JSON.parse(window.__benchText);
    return { ms: performance.now() - started, rows: rows.length };`,
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function measure(rows, repetitions) {
  const session = await Session.start();
  try {
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
    const data = join(session.dataHome, 'app.paceloom.desktop');
    await run('sqlite3', [join(data, 'paceloom.sqlite3'), '.parameter init', `.parameter set :count ${rows}`,
      `.read ${join(here, 'stored_activities.sql')}`]);
    // The text the answer channel moves, stored as an activity file so the scheme can move the same bytes.
    const text = await session.executeAsync(
      `window.__benchText = await ${channel}.postMessage(await (await ${fetchList}).text()); return window.__benchText;`,
    );
    if (typeof text !== 'string') throw new Error(`the list did not come by ticket: ${JSON.stringify(text)}`);
    await mkdir(join(data, 'activity-files'), { recursive: true });
    await writeFile(join(data, 'activity-files', 'strava-1.fit'), text);

    const times = { reload: [], floor: [], scheme: [], parse: [] };
    const names = Object.keys(scripts);
    for (let i = 0; i < repetitions; i++) {
      for (const name of [...names.slice(i % names.length), ...names.slice(0, i % names.length)]) {
        const script = scripts[name];
        const result = await session.executeAsync(script);
        if (result.rows !== rows) throw new Error(`${name} parsed ${JSON.stringify(result)} instead of ${rows} rows`);
        times[name].push(result.ms);
      }
    }
    const mb = text.length / 1e6;
    const [reload, floor, scheme, parse] = names.map((name) => median(times[name]));
    console.log(
      `${rows} rows, ${mb.toFixed(1)} MB in ASCII: reload ${reload.toFixed(0)} ms, floor ${floor.toFixed(0)} ms ` +
        `(${(mb / (floor / 1000)).toFixed(0)} MB/s), reload / floor ${(reload / floor).toFixed(2)}; ` +
        `the same bytes over the scheme ${scheme.toFixed(0)} ms (${(mb / (scheme / 1000)).toFixed(0)} MB/s); ` +
        `parsing alone ${parse.toFixed(0)} ms`,
    );
  } finally {
    await session.quit();
  }
}

try {
  for (const rows of rowsArg.split(',').map(Number)) await measure(rows, Number(repetitionsArg));
} finally {
  await rm(work, { recursive: true, force: true });
}
