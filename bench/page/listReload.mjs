// The page reloading its activity list in the real program, beside the floor of the channel that carries it.
// Four measurements take turns inside the page of a running session:
// - reload: the list as the page's invoke() gets it (the command, its ticket, the answer channel, parsing);
// - floor: the same text, already waiting under a ticket, moved over the answer channel and parsed;
// - scheme: the same bytes moved over the custom scheme instead (as a raw-byte answer) and parsed;
// - parse: parsing alone, of the same text already in the page.
// The order of the four turns from one round to the next, so the garbage one leaves weighs on each alike.
import { execFile } from 'node:child_process';
import { mkdir, rm, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { databasePath } from '../../tests/e2e/data.mjs';

const run = promisify(execFile);
const storedActivities = join(dirname(fileURLToPath(import.meta.url)), '..', 'stored_activities.sql');

const fetchList = `fetch('ipc://localhost/list_activities',
  { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' })`;
const channel = 'window.webkit.messageHandlers.paceloomAnswer';
// The activity file the scheme measurement reads back: any id names a file, stored or not.
const schemeFile = 'strava-1.fit';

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

/**
 * Adds `rows` activities (bench/stored_activities.sql) to the database of a running session, waiting for
 * any write the page is making as it starts.
 */
export async function storeActivities(session, rows) {
  await run('sqlite3', [databasePath(session.dataHome), '.timeout 30000', '.parameter init', `.parameter set :count ${rows}`,
    `.read ${storedActivities}`]);
}

/**
 * The list reload in `session`'s page, `repetitions` rounds of the four turns: medians in ms, with the
 * rows, the text's size in MB and reload / floor. The page must not be needed meanwhile (its list is reread).
 */
export async function listReload(session, repetitions) {
  const text = await session.executeAsync(
    `window.__benchText = await ${channel}.postMessage(await (await ${fetchList}).text()); return window.__benchText.length;`,
  );
  if (typeof text !== 'number') throw new Error(`the list did not come by ticket: ${JSON.stringify(text)}`);
  const files = join(dirname(databasePath(session.dataHome)), 'activity-files');
  await mkdir(files, { recursive: true });
  await writeFile(join(files, schemeFile), await session.execute('return window.__benchText'));
  const rows = await session.execute('return JSON.parse(window.__benchText).length');
  try {
    const times = { reload: [], floor: [], scheme: [], parse: [] };
    const names = Object.keys(scripts);
    for (let i = 0; i < repetitions; i++) {
      for (const name of [...names.slice(i % names.length), ...names.slice(0, i % names.length)]) {
        const result = await session.executeAsync(scripts[name]);
        if (result.rows !== rows) throw new Error(`${name} parsed ${JSON.stringify(result)} instead of ${rows} rows`);
        times[name].push(result.ms);
      }
    }
    const [reload, floor, scheme, parse] = names.map((name) => median(times[name]));
    return { rows, mb: text / 1e6, reload, floor, scheme, parse, ratio: reload / floor };
  } finally {
    await session.execute('delete window.__benchText');
    await rm(join(files, schemeFile), { force: true });
  }
}
