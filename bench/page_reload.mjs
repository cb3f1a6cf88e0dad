// The page reloading its activity list in the real program (a real window under Xvfb, driven by
// WebKitWebDriver as the real-window tests drive it), beside the floor of the channel that carries it
// (bench/page/listReload.mjs says what is measured). The page benchmark (bench/page/run) prints the same
// figures for ten years of data and 100,000 activities; this runs them alone, for any counts.
//
//   xvfb-run -a node bench/page_reload.mjs <build-dir> [rows=20000,100000] [repetitions=5]
//
// For each count the program starts on a fresh data folder holding that many activities
// (bench/stored_activities.sql). Medians are printed, with reload / floor, the ratio the list is held to.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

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
const { listReload, storeActivities } = await import('./page/listReload.mjs');

async function measure(rows, repetitions) {
  const session = await Session.start();
  try {
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
    await storeActivities(session, rows);
    const { mb, reload, floor, scheme, parse, ratio } = await listReload(session, repetitions);
    console.log(
      `${rows} rows, ${mb.toFixed(1)} MB in ASCII: reload ${reload.toFixed(0)} ms, floor ${floor.toFixed(0)} ms ` +
        `(${(mb / (floor / 1000)).toFixed(0)} MB/s), reload / floor ${ratio.toFixed(2)}; ` +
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
