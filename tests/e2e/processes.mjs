// Helpers the real-window tests start their processes with. Each helper process leads a process group of
// its own, so ending it also ends what it started (the program, WebKit's processes, services a test bus
// activates), and nothing outlives its test: a leftover window would confuse the next test, and a leftover
// process holding the runner's output open would keep the whole run from ending.
import { spawn } from 'node:child_process';
import { openSync, closeSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const logs = process.env.PACELOOM_E2E_LOGS;

/**
 * Spawns `command` as the leader of a new process group. Its standard error goes to a log file of the run
 * (named after `logName`) rather than to the runner's output; `stdio` sets standard input and output.
 */
export function spawnGroup(command, args, { env = process.env, stdio = ['ignore', 'ignore'], logName }) {
  mkdirSync(logs, { recursive: true });
  const log = openSync(join(logs, `${logName}.log`), 'a');
  try {
    return spawn(command, args, { env, stdio: [...stdio, log], detached: true });
  } finally {
    closeSync(log);
  }
}

/** True while a process of group `pgid` is still running (a finished one awaiting its parent does not count). */
function groupRunning(pgid) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue; // ended while we looked
    }
    // The name in parentheses may hold spaces; the fields after it are state, ppid and pgrp.
    const [state, , group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (Number(group) === pgid && state !== 'Z') return true;
  }
  return false;
}

function signalGroup(pgid, signal) {
  try {
    process.kill(-pgid, signal);
  } catch {
    // the group has already ended
  }
}

async function waitUntilEnded(pgid, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (groupRunning(pgid)) {
    if (Date.now() > deadline) return false;
    await sleep(50);
  }
  return true;
}

/** Ends a group started by `spawnGroup`: asks politely, then kills what is left after a few seconds. */
export async function endGroup(child) {
  if (!child?.pid) return;
  signalGroup(child.pid, 'SIGTERM');
  if (await waitUntilEnded(child.pid, 5000)) return;
  signalGroup(child.pid, 'SIGKILL');
  await waitUntilEnded(child.pid, 5000);
}
