// A start-up failure reaches a person who started the program from the desktop: besides the one line on
// standard error, a dialog says why, and the program ends once it is closed.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { once } from 'node:events';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { after, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { databasePath } from './data.mjs';
import { focusedWindow } from './desktop.mjs';
import { endGroup, spawnGroup } from './processes.mjs';

const run = promisify(execFile);
const program = process.env.PACELOOM_PROGRAM;
const logs = process.env.PACELOOM_E2E_LOGS;

describe('a failed start', () => {
  let dataHome;
  let child;

  after(async () => {
    await endGroup(child);
    if (dataHome) await rm(dataHome, { recursive: true, force: true });
  });

  it('shows why in a dialog and ends when it is closed', async () => {
    dataHome = await mkdtemp(join(tmpdir(), 'paceloom-damaged-'));
    const database = databasePath(dataHome);
    await mkdir(dirname(database));
    await writeFile(database, 'this was a database once, '.repeat(200));

    child = spawnGroup(program, [], { env: { ...process.env, XDG_DATA_HOME: dataHome }, logName: basename(dataHome) });
    const exited = once(child, 'exit');
    const dialog = await focusedWindow('Paceloom cannot start');
    assert.ok(dialog, 'the dialog window');
    await run('xdotool', ['key', 'Escape']);

    const [code] = await exited;
    assert.equal(code, 1);
    const stderr = await readFile(join(logs, `${basename(dataHome)}.log`), 'utf8');
    assert.equal(
      stderr.trim().split('\n').filter((line) => line.startsWith('paceloom: ')).join('\n'),
      `paceloom: error while running the application: cannot open the database ${database}: file is not a database`,
    );
    assert.equal(await readFile(database, 'utf8'), 'this was a database once, '.repeat(200), 'the file is left as it was');
  });
});
