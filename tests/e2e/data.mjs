// Data for the real-window tests: a data directory that several sessions share in turn (what must survive
// a restart), activities seeded through the page's snapshot import, and health days written into the
// database with the sqlite3 tool while no program has it open.
import { execFile, spawn } from 'node:child_process';
import { once } from 'node:events';
import { access, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { callFromPage } from './bridge.mjs';
import { Session } from './webdriver.mjs';

// Where the program keeps its database under XDG_DATA_HOME: its identifier, then the file.
const appIdentifier = 'app.paceloom.desktop';
const databaseFile = 'paceloom.sqlite3';
const execFileAsync = promisify(execFile);

/** A fresh XDG_DATA_HOME for Session.start({ dataHome }); the test removes it with removeDataHome. */
export function createDataHome() {
  return mkdtemp(join(tmpdir(), 'paceloom-e2e-data-'));
}

export function removeDataHome(dataHome) {
  return rm(dataHome, { recursive: true, force: true });
}

export function databasePath(dataHome) {
  return join(dataHome, appIdentifier, databaseFile);
}

/**
 * The value of `key` in the page's local storage as the web view has written it to disk (it writes on a
 * short timer), read from its file under `dataHome` with the sqlite3 tool; null while it is not there.
 */
export async function localStorageOnDisk(dataHome, key) {
  const file = join(dataHome, 'paceloom', 'localstorage', 'paceloom_localhost_0.localstorage');
  if (!(await exists(file))) return null;
  const { stdout } = await execFileAsync('sqlite3', ['-readonly', file, `SELECT hex(value) FROM ItemTable WHERE key = ${sqlLiteral(key)}`]);
  // The web view stores the text in UTF-16.
  return stdout.trim() === '' ? null : Buffer.from(stdout.trim(), 'hex').toString('utf16le');
}

/** The first screen the page kept for the next start (see the core's first_screen). */
export function keptFirstScreenPath(dataHome) {
  return join(dataHome, appIdentifier, 'first-screen.json');
}

/** Starts a session on `dataHome` and waits for the page; `env` adds variables as in Session.start. */
export async function startOn(dataHome, { env = {} } = {}) {
  const session = await Session.start({ env, dataHome });
  try {
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
    return session;
  } catch (error) {
    await session.quit();
    throw error;
  }
}

let snapshots = 0;

/**
 * Imports activity rows (see activityRow) through the snapshot import command of the running program, as
 * the page's import does; answers the import summary. The page shows them after its next full reload
 * (reloadPage of page.mjs).
 */
export async function importActivities(session, rows) {
  snapshots += 1;
  const path = join(session.dataHome, `snapshot-${snapshots}.jsonl`);
  await writeFile(path, rows.map((row) => `${JSON.stringify(row)}\n`).join(''));
  const answer = await callFromPage(session, 'import_strava_snapshot', { path });
  if (answer.status !== 200) throw new Error(`the snapshot import failed: ${answer.body}`);
  return JSON.parse(answer.body);
}

/** One activity in the stored row form, a 10 km run unless `fields` say otherwise. */
export function activityRow(fields) {
  return {
    id: `run-${fields.start_local ?? '2025-03-03T07:00:00'}`,
    start_local: '2025-03-03T07:00:00',
    sport_type: 'Run',
    name: 'Morning run',
    distance_m: 10000,
    moving_time_s: 3000,
    elapsed_time_s: 3100,
    ...fields,
  };
}

const healthColumns = [
  'date',
  'resting_hr',
  'hrv_night',
  'hrv_weekly',
  'hrv_status',
  'hrv_low',
  'hrv_high',
  'sleep_s',
  'sleep_score',
  'body_battery_max',
  'body_battery_min',
  'stress_avg',
];

function sqlLiteral(value) {
  if (value === null || value === undefined) return 'NULL';
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  if (typeof value === 'string') return `'${value.replaceAll("'", "''")}'`;
  throw new Error(`no SQL literal for ${JSON.stringify(value)}`);
}

/**
 * Writes health days ({date, resting_hr, hrv_night, …: the columns of table daily_health}) into the
 * database of `dataHome`; a day already stored is replaced. No program may run on the directory meanwhile.
 * A directory without a database gets one first from a short session of the program, so the table is
 * always the one the program's own migrations made.
 */
export async function seedHealthDays(dataHome, days) {
  const database = databasePath(dataHome);
  if (!(await exists(database))) await (await startOn(dataHome)).quit();
  const rows = days.map((day) => {
    const unknown = Object.keys(day).filter((key) => !healthColumns.includes(key));
    if (unknown.length > 0) throw new Error(`daily_health has no column ${unknown.join(', ')}`);
    const columns = Object.keys(day);
    return `INSERT OR REPLACE INTO daily_health (${columns.join(', ')}) VALUES (${columns
      .map((column) => sqlLiteral(day[column]))
      .join(', ')});`;
  });
  await runSql(database, ['BEGIN;', ...rows, 'COMMIT;'].join('\n'));
}

function exists(path) {
  return access(path).then(
    () => true,
    () => false,
  );
}

/**
 * The rows a query finds in the database, read with the sqlite3 tool beside the running program: what the
 * store holds, not what the page says it holds. One object per row, keyed by column. The program may be
 * writing meanwhile (a metrics pass after an import): the tool waits for its write rather than failing.
 */
export async function selectRows(database, sql) {
  const { stdout } = await execFileAsync('sqlite3', ['-readonly', '-json', '-cmd', '.timeout 10000', database, sql]);
  return stdout.trim() === '' ? [] : JSON.parse(stdout);
}

/**
 * Runs SQL through the sqlite3 tool, stopping at the first error. A program that was just told to quit may
 * still hold the database for a moment, so the tool waits for it rather than failing at once.
 */
export function runSql(database, sql) {
  return new Promise((resolve, reject) => {
    const tool = spawn('sqlite3', ['-bail', database], { stdio: ['pipe', 'ignore', 'pipe'] });
    let errors = '';
    tool.stderr.on('data', (chunk) => {
      errors += chunk;
    });
    tool.once('error', reject);
    tool.once('close', (code) => (code === 0 ? resolve() : reject(new Error(`sqlite3 ended with ${code}: ${errors}`))));
    tool.stdin.end(`.timeout 10000\n${sql}`);
  });
}

/** Holds the database's write lock from another connection until the answered release is called: the next write fails. */
export async function holdWriteLock(database) {
  const tool = spawn('sqlite3', [database], { stdio: ['pipe', 'pipe', 'ignore'] });
  tool.stdin.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
  for await (const chunk of tool.stdout) if (String(chunk).includes('locked')) break;
  return async () => {
    tool.stdin.end('ROLLBACK;\n');
    if (tool.exitCode === null) await once(tool, 'close');
  };
}
