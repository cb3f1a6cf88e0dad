// The page benchmark: ten years of data in the real program, timed from inside the page (bench/page/run
// starts it). It reports the start-up to the page's own screen with the data and a click in the first seconds, beside a bare window showing the same rows and the empty view render, the list
// reload at ten years and 100,000 activities beside its channel floor, the start-up first paint, the full
// reload and each view's first render beside the floors measured in the same run (an empty page's first
// paint, navigated to, at program start and after the ten-year page; a command's round trip; the JSON
// transfer of the data a full reload reads), the longest main-thread task at start at ten years and 100,000
// activities beside its goal, and the memory of the three processes beside the bare window's.
// Later views add a line to `views` (or a measure to `measures`, such as a drag's frame times) and appear in
// the report.
import { setTimeout as sleep } from 'node:timers/promises';
import { parseArgs } from 'node:util';
import { access, readdir, readFile, rm } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { createDataHome, databasePath, removeDataHome, startOn } from '../../tests/e2e/data.mjs';
import { endGroup, spawnGroup } from '../../tests/e2e/processes.mjs';
import { listReload, storeActivities } from './listReload.mjs';
import { Session } from '../../tests/e2e/webdriver.mjs';
import { click, scrollToCentre } from '../../tests/e2e/page.mjs';
import { backspace, end, msPerKey, typeKeyByKey } from '../../tests/e2e/typing.mjs';
import { isoDay, seedTenYears, tenYearsCounts } from './seed.mjs';

// The sidebar's label, and what must all be on screen for the view to count as drawn besides its heading:
// its content, every section of it (a view that draws the sections below its first screen right after its
// first frame counts as drawn once they are). For "Where I stand", whose first screen counts, the last of the
// cards below it, whose paint is timed as well.
const views = [
  { label: 'Macro plan', ready: ['.plan-timeline .tl-block', '.macro-blocks .findings'] },
  { label: 'Season', ready: ['.season .bt-bar', '.season .ledger-row'] },
  { label: 'Week', ready: ['.week-grid .week-day-head'] },
  { label: 'Methods', ready: ['.method-list .method-row'] },
  { label: 'Settings', ready: [] },
  { label: 'Where I stand', ready: ['.standing .readiness-tiles .tile'], last: '.standing svg[aria-label^="Fitness and fatigue"]' },
];

const { values: options } = parseArgs({
  options: {
    samples: { type: 'string', default: '5' },
    // A data folder kept between runs: seeded on the first, used as it is on later ones.
    data: { type: 'string' },
    // Leaves out the drags (Week, plan timeline, Season chart), the longest part of a run.
    'no-drags': { type: 'boolean', default: false },
    // Whole runs one after the other, on the same data: each figure is printed as the median of the runs.
    runs: { type: 'string', default: '1' },
  },
});
const samples = Number(options.samples);
const drags = !options['no-drags'];
const today = isoDay(new Date());
// The bare window (bench/bare_window.c), the floor of the start-up to data; bench/page/run builds it.
const bareWindow = process.env.PACELOOM_BARE_WINDOW;

const progress = (stage) => console.error(`measured: ${stage}`);

function median(values) {
  const sorted = values.filter((value) => Number.isFinite(value)).sort((a, b) => a - b);
  if (sorted.length === 0) return Number.NaN;
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// A session on the data folder whose every document runs the recorder from its start.
const startRecorded = (dataHome, recorder) => startOn(dataHome, { env: { PACELOOM_E2E_DOCUMENT_START_SCRIPT: recorder } });

// One page load as the recorder saw it (times in ms since the navigation started).
const loadScript = `
  const bench = window.__pageBench;
  const first = (name) => bench.commands.find((call) => call.command === name);
  return {
    documentStart: bench.documentStart,
    loadingPainted: bench.seen.loading?.painted ?? null,
    reloadStart: first('get_settings')?.start ?? null,
    // The last answer the page's own screen with the data could have waited for: the last one before it was
    // painted. A command answered only after that paint made the page's work after the last answer come out
    // below zero.
    commandsEnd: Math.max(...bench.commands.filter((call) => call.end != null && call.end <= (bench.seen.ownScreen?.painted ?? 0)).map((call) => call.end)),
    ownScreenPainted: bench.seen.ownScreen?.painted ?? null,
  };`;

// Waits for the page's own screen with the data, which takes a press.
async function pageLoad(session) {
  await session.waitFor('return window.__pageBench?.seen.ownScreen?.painted != null', 'the data on screen', 120_000);
  const load = await session.execute(loadScript);
  return { ...load, fullReload: load.ownScreenPainted - load.reloadStart, afterCommands: load.ownScreenPainted - load.commandsEnd };
}

// Waits for a page the window is navigating to: a script that meets the old page's unload loses its frame
// ("no such frame"), and is asked again of the new one.
async function waitForNewPage(session, predicate, what) {
  const deadline = Date.now() + 60_000;
  for (;;) {
    try {
      return await session.waitFor(predicate, what, Math.max(deadline - Date.now(), 0));
    } catch (error) {
      if (!/no such frame/.test(error.message) || Date.now() > deadline) throw error;
    }
  }
}

async function reloadAndMeasure(session) {
  await session.execute('window.__beforeReload = true; location.reload()');
  await waitForNewPage(session, 'return !window.__beforeReload && window.__pageBench != null', 'the page to start again');
  return pageLoad(session);
}

// The page reload's own floor: the empty page, navigated to from the page holding ten years of data right
// after it painted them, as a reload leaves it; then back to the program's page, painted again, so the next
// reload leaves the same state.
async function emptyPageAfterData(session, programPage) {
  const emptyPage = new URL('/bench-empty.html?bare=1', programPage).href;
  await session.execute('location.assign(arguments[0])', emptyPage);
  const paint = await waitForNewPage(session, 'return window.__bareFirstPaint', 'the empty page to paint');
  await session.execute('location.assign(arguments[0])', programPage);
  await waitForNewPage(session, 'return window.__pageBench != null', 'the program’s page to start again');
  await pageLoad(session);
  return paint;
}

// Clicks a sidebar entry and answers the time until its view is painted; with a last card, also the time
// until that is painted, as { painted, last }.
const showViewBody = `
  const [label, ready, last] = args;
  const button = [...document.querySelectorAll('.sidebar .nav')].find((entry) => entry.textContent === label);
  if (!button) throw new Error('no sidebar entry ' + label);
  // The view drawn ahead is in the page too, not displayed: only what the shown view holds counts.
  const shown = (selector) => [...document.querySelectorAll(selector)].some((element) => !element.closest('[style*="display: none"]'));
  const drawn = () => document.querySelector('.topbar h1')?.textContent === label && (ready ?? []).every(shown);
  const start = performance.now();
  button.click();
  while (!drawn()) await new Promise((resolve) => requestAnimationFrame(resolve));
  const lastDrawn = last && shown(last);
  const painted = await new Promise((resolve) => window.__pageBench.afterPaint(resolve));
  if (!last) return painted - start;
  if (lastDrawn) return { painted: painted - start, last: painted - start };
  while (!shown(last)) await new Promise((resolve) => requestAnimationFrame(resolve));
  return { painted: painted - start, last: (await new Promise((resolve) => window.__pageBench.afterPaint(resolve))) - start };`;

// A session's first click pays what no later click does: the page's event path taken for the first time,
// WebKit's frame clock started again after the page sat still, and the first screen taken down. The empty
// view render's session opens with an untimed Settings click; so does every session here, and that click
// counts as Settings' first render. Each view's first render then follows a view just painted, as every
// empty view render does.
async function viewRound(session, { firstOfSession = false } = {}) {
  const firstClick = firstOfSession ? await session.executeAsync(showViewBody, 'Settings', []) : undefined;
  const times = {};
  for (const { label, ready, last } of views) times[label] = await session.executeAsync(showViewBody, label, ready, last ?? null);
  return firstOfSession ? { ...times, Settings: firstClick } : times;
}

// The rounds of the session that measures the memory and the drags: its first, then the later visits.
async function viewRenders(session) {
  const rounds = [await viewRound(session, { firstOfSession: true })];
  for (let round = 1; round < samples; round++) rounds.push(await viewRound(session));
  return rounds;
}

// A first render is one frame, once a session: each view's is the median of the first rounds of `samples`
// sessions, and its later renders that of the later rounds.
function viewFigures(firstRounds, laterRounds) {
  const painted = (time) => time?.painted ?? time;
  return views.map(({ label }) => ({
    label,
    first: median(firstRounds.map((times) => painted(times[label]))),
    again: median(laterRounds.map((times) => painted(times[label]))),
    lastFirst: median(firstRounds.map((times) => times[label]?.last)),
    lastAgain: median(laterRounds.map((times) => times[label]?.last)),
  }));
}

// The views' first rounds in sessions of their own, one for each sample beyond the first: started on the
// same data and left as still as the first session is before its views.
async function moreFirstRounds(dataHome, recorder) {
  const rounds = [];
  for (let sample = 1; sample < samples; sample++) {
    const session = await startRecorded(dataHome, recorder);
    try {
      await pageLoad(session);
      await sleep(2000);
      rounds.push(await viewRound(session, { firstOfSession: true }));
    } finally {
      await session.quit();
    }
  }
  return rounds;
}

const roundTripBody = `
  const times = [];
  for (let index = 0; index < 40; index++) {
    const start = performance.now();
    const response = await fetch('ipc://localhost/get_settings', { method: 'POST', body: '{}' });
    await response.json();
    times.push(performance.now() - start);
  }
  return times;`;

// The commands of a full reload, in its order, with nothing done to their answers but reading the JSON; a
// large answer is collected under its ticket on the answer channel, as the page's invoke() collects it.
const transferBody = `
  const [from] = args;
  const call = async (command, body = {}) => {
    const response = await fetch('ipc://localhost/' + command, { method: 'POST', body: JSON.stringify(body) });
    if (response.headers.get('content-type') !== 'application/x-paceloom-ticket') return response.json();
    return JSON.parse(await window.webkit.messageHandlers.paceloomAnswer.postMessage(await response.text()));
  };
  const start = performance.now();
  await call('get_settings');
  await Promise.all(['get_settings', 'get_plan', 'list_week_edits', 'list_fitness_tests', 'list_ignored_findings',
    'list_activities'].map((command) => call(command)));
  await call('list_health', { from });
  return performance.now() - start;`;

// The shell's empty view render: "Where I stand" with no data (its empty state) from a sidebar click to the
// view painted, after Settings each time, as the views are timed with ten years of data. It is a single
// frame, which moves with where in the display's refresh the click lands, and every first render is held to
// it: so it is taken three times as often as the other figures, and its median rests on more than a few frames.
const emptyViewSamples = 3 * samples;
async function emptyViewRenders(session) {
  await session.waitFor("return !!document.querySelector('.topbar h1') && !document.body.textContent.includes('Loading your training…')", 'the empty shell', 60_000);
  const renders = [];
  for (let sample = 0; sample < emptyViewSamples; sample++) {
    await session.executeAsync(showViewBody, 'Settings', []);
    renders.push(await session.executeAsync(showViewBody, 'Where I stand', []));
  }
  return renders;
}

// In a session of its own on an empty data folder, so the program's page never has to come back. The empty
// page is a document of the program's own origin that loads nothing (real-window builds serve it); its
// address is resolved against the page's, as a custom scheme has no origin a URL could be built from.
async function bareFirstPaints(recorder) {
  const session = await Session.start({ env: { PACELOOM_E2E_DOCUMENT_START_SCRIPT: recorder } });
  try {
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
    const programPage = await session.url();
    const shellRenders = await emptyViewRenders(session);
    const emptyPss = await settledPss(session);
    const paints = [];
    // The first navigation away from the program's page also unloads it: a warm-up, not a sample.
    for (let sample = -1; sample < samples; sample++) {
      const url = new URL(`/bench-empty.html?bare=${sample + 1}`, programPage).href;
      await session.command('POST', '/url', { url });
      const paint = await session.waitFor('return window.__bareFirstPaint', 'the empty page to paint');
      if (sample >= 0) paints.push(paint);
    }
    return { paints, shellRenders, emptyPss };
  } finally {
    await endGroup(session.driver);
    await removeDataHome(session.dataHome);
  }
}

// The processes under /proc: pid, name (cut to 15 characters), parent, group and start time (in clock ticks
// since boot).
async function processes() {
  const found = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => null);
    if (stat === null) continue;
    // The fields after the name, from the state on: the parent is the second, the group the third, the
    // start time the twentieth.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    found.push({
      pid: Number(entry),
      name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')),
      parent: Number(fields[1]),
      group: Number(fields[2]),
      started: Number(fields[19]),
    });
  }
  return found;
}

// The program: the process of WebKitWebDriver's group by that name.
async function programProcess(session) {
  const program = (await processes()).find((p) => p.name === 'paceloom' && p.group === session.driver.pid);
  if (!program) throw new Error('no program process in the driver’s group');
  return program;
}

// When a process started, in the page clock's terms (ms since 1970, to the 10 ms of the kernel's clock ticks).
async function startTime({ started }) {
  const uptime = Number((await readFile('/proc/uptime', 'utf8')).split(' ')[0]);
  return Date.now() - (uptime - started / 100) * 1000;
}

// The proportional set size (shared pages split between the processes sharing them) of a window's process
// and of WebKit's web and network processes it started, in MB: WebKit's are its descendants (a sandbox may
// stand between), by their names. `anon` is the three's anonymous part alone, which no other program
// shares: the share of the libraries' pages falls as other WebKit programs on the machine map them too.
const pssNames = [['WebKitWebProces', 'web'], ['WebKitNetworkPr', 'network']];
const processNames = ['program', 'web', 'network'];

async function pssBelow(root) {
  const all = await processes();
  const byPid = new Map(all.map((p) => [p.pid, p]));
  const below = (p) => {
    for (let up = byPid.get(p.parent); up; up = byPid.get(up.parent)) if (up.pid === root.pid) return true;
    return false;
  };
  const sizes = { program: 0, web: 0, network: 0, anon: 0 };
  for (const p of all) {
    const name = p.pid === root.pid ? 'program' : below(p) ? pssNames.find(([prefix]) => p.name.startsWith(prefix))?.[1] : undefined;
    if (!name) continue;
    const rollup = await readFile(`/proc/${p.pid}/smaps_rollup`, 'utf8').catch(() => '');
    sizes[name] += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0) / 1024;
    sizes.anon += Number(/^Pss_Anon:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0) / 1024;
  }
  return sizes;
}

// PSS once the page has been idle a moment (a garbage collection may follow the work just done).
async function settledPss(session) {
  await sleep(2000);
  return pssBelow(await programProcess(session));
}

// A click in the first seconds: the Macro plan view pressed in the frame after the page's own screen with
// the data is painted, timed as showViewBody times a view.
const firstClickBody = `
  await new Promise((resolve) => {
    const look = () => (window.__pageBench.seen.ownScreen?.painted != null ? resolve() : requestAnimationFrame(look));
    look();
  });
  ${showViewBody.replace('const [label, ready, last] = args;', 'const [label, ready, last] = [args[0], args[1], null];')}`;

// One program start on the ten-year data folder, timed from its navigation's start and from the program's own
// start: with its own page, to the loading screen and to the page's own screen with the data, then Macro
// plan pressed as soon as that is there; or with the empty page as its first document.
async function programStart(dataHome, recorder, { emptyFirst = false } = {}) {
  const env = { PACELOOM_E2E_DOCUMENT_START_SCRIPT: recorder };
  if (emptyFirst) env.PACELOOM_E2E_START_PAGE = 'bench-empty.html?bare=1';
  const session = await Session.start({ env, dataHome });
  try {
    const painted = emptyFirst
      ? 'return window.__bareFirstPaint != null && [window.__bareFirstPaint, window.__bareDocumentStart, performance.timeOrigin]'
      : 'const seen = window.__pageBench?.seen.loading; return seen?.painted != null && [seen.painted, window.__pageBench.documentStart, performance.timeOrigin]';
    const [paint, documentStart, timeOrigin] = await session.waitFor(painted, 'the first paint', 60_000);
    const started = await startTime(await programProcess(session));
    const start = { paint, documentStart, sinceProgramStart: timeOrigin + paint - started };
    if (emptyFirst) return start;
    const own = await session.waitFor('return window.__pageBench.seen.ownScreen?.painted ?? false', 'the page’s own screen', 120_000);
    const macro = views.find(({ label }) => label === 'Macro plan');
    const firstClick = await session.executeAsync(firstClickBody, macro.label, macro.ready);
    // The heartbeat runs on for 3 s after the own screen, across the click: the click's first render is
    // a task the person waits for as much as the start's own.
    const longestTask = await longestTaskAtStart(session);
    return { ...start, ownScreenSinceProgramStart: timeOrigin + own - started, firstClick, longestTask };
  } finally {
    await session.quit();
  }
}

// The longest task on the page's thread from its document's start until 3 s after its own screen with the
// data was painted, as the recorder's heartbeat saw it.
const longestTaskAtStart = (session) =>
  session.waitFor('return window.__pageBench.longestTaskAtStart ?? false', 'the 3 s after the page’s own screen', 60_000);

// One start of the bare window (bench/bare_window.c) on the ten-year database: from its process's start to its
// data painted, as it prints it, and its PSS once settled after that.
async function bareWindowStart(dataHome) {
  const child = spawnGroup(bareWindow, [databasePath(dataHome)], { stdio: ['ignore', 'pipe'], logName: 'bare-window' });
  try {
    const painted = await new Promise((resolve, reject) => {
      let out = '';
      const timer = setTimeout(() => reject(new Error('the bare window did not paint its data')), 60_000);
      child.stdout.on('data', (chunk) => {
        out += chunk;
        if (!out.includes('\n')) return;
        clearTimeout(timer);
        resolve(Number(out.split('\n')[0]));
      });
      child.on('exit', (code) => reject(new Error(`the bare window ended (${code}) before it painted its data`)));
    });
    const bare = (await processes()).find((p) => p.pid === child.pid);
    const sinceProgramStart = painted - (await startTime(bare));
    await sleep(2000);
    return { dataSinceProgramStart: sinceProgramStart, pss: await pssBelow(bare) };
  } finally {
    await endGroup(child);
  }
}

// The start-up and its floors: fresh programs on the same data folder, one with its own page and one whose
// first document is the empty page, and the bare window on the same database, in turns, so that all pay the
// same start of a program and of WebKit's processes and any load on the machine falls on each alike. Twice
// the samples: a program start varies more than anything measured inside one session.
async function programStarts(dataHome, recorder) {
  const starts = { page: [], empty: [], bare: [] };
  for (let sample = 0; sample < 2 * samples; sample++) {
    starts.page.push(await programStart(dataHome, recorder));
    starts.empty.push(await programStart(dataHome, recorder, { emptyFirst: true }));
    starts.bare.push(await bareWindowStart(dataHome));
  }
  const figure = (list, key) => median(list.map((start) => start[key]));
  const figures = (list) => ({
    paint: figure(list, 'paint'),
    documentStart: figure(list, 'documentStart'),
    sinceProgramStart: figure(list, 'sinceProgramStart'),
    dataSinceProgramStart: figure(list, 'dataSinceProgramStart'),
    ownScreenSinceProgramStart: figure(list, 'ownScreenSinceProgramStart'),
    firstClick: figure(list, 'firstClick'),
    longestTask: figure(list, 'longestTask'),
  });
  const barePss = Object.fromEntries([...processNames, 'anon'].map((name) => [name, median(starts.bare.map((start) => start.pss[name]))]));
  return {
    page: figures(starts.page),
    empty: figures(starts.empty),
    bare: { ...figures(starts.bare), pss: barePss },
  };
}

// The Week view's two interactive costs: a switch to another week (the button pressed to the new week
// painted), first forward into weeks not shown before, then back through weeks already shown; and each
// frame of a card dragged across the grid (a pointer move to its paint). Each also gives the page's own
// work, up to the start of the frame that shows it. The drag ends with a cancel, so nothing is stored.
const weekSwitchBody = `
  const [direction] = args;
  const heading = () => document.querySelector('.week-tiles .tile-label')?.textContent;
  const before = heading();
  const start = performance.now();
  document.querySelector('[aria-label="' + direction + '"]').click();
  let work = (await new Promise((resolve) => requestAnimationFrame(resolve))) - start;
  while (heading() === before) work = (await new Promise((resolve) => requestAnimationFrame(resolve))) - start;
  return { frame: (await new Promise((resolve) => window.__pageBench.afterPaint(resolve))) - start, work };`;

const dragFramesBody = `
  const card = document.querySelector('.session-card');
  const box = card.getBoundingClientRect();
  const at = (dx) => ({ bubbles: true, pointerId: 7, button: 0, clientX: box.left + 10 + dx, clientY: box.top + 10 });
  card.dispatchEvent(new PointerEvent('pointerdown', at(0)));
  await new Promise((resolve) => requestAnimationFrame(resolve));
  const frames = [];
  const works = [];
  for (let step = 1; step <= 30; step++) {
    const start = performance.now();
    card.dispatchEvent(new PointerEvent('pointermove', at(step * 12)));
    works.push((await new Promise((resolve) => requestAnimationFrame(resolve))) - start);
    frames.push((await new Promise((resolve) => window.__pageBench.afterPaint(resolve))) - start);
  }
  card.dispatchEvent(new PointerEvent('pointercancel', at(0)));
  return { frames, works };`;

async function weekMeasures(session) {
  await session.executeAsync(showViewBody, 'Week', ['.session-card']);
  const steps = { forward: [], back: [] };
  for (const [direction, list] of [['Next week', steps.forward], ['Previous week', steps.back]]) {
    for (let sample = 0; sample < 2 * samples; sample++) list.push(await session.executeAsync(weekSwitchBody, direction));
  }
  await session.waitFor("return !!document.querySelector('.session-card')", 'a session card this week');
  const frames = [];
  const works = [];
  for (let sample = 0; sample < samples; sample++) {
    const drag = await session.executeAsync(dragFramesBody);
    frames.push(...drag.frames);
    works.push(...drag.works);
  }
  const switchFigures = (list) => ({ frame: median(list.map((step) => step.frame)), work: median(list.map((step) => step.work)) });
  return {
    forward: switchFigures(steps.forward),
    back: switchFigures(steps.back),
    dragFrame: median(frames),
    dragFrameWorst: Math.max(...frames),
    dragWork: median(works),
    dragWorkWorst: Math.max(...works),
  };
}

// The drags' own measure, put at the head of their page text: each of 30 pointer moves on `target` (`at(step)`
// gives the event's fields), timed to the end of the page's work for it and to the paint of its frame. The
// end of the work is a task queued after the move through the page's own setImmediate, the queue React's
// scheduler runs its renders from, so it comes back behind the render the move scheduled. (The next frame's
// start would only show the display's 60 Hz cadence; a MessageChannel message, which WebKit passes through
// another process, would add that round trip to every figure.)
const measureMovesText = `
  const measureMoves = async (target, at) => {
    const frames = [];
    const works = [];
    for (let step = 1; step <= 30; step++) {
      const start = performance.now();
      target.dispatchEvent(new PointerEvent('pointermove', at(step)));
      await new Promise((resolve) => setImmediate(resolve));
      works.push(performance.now() - start);
      frames.push((await new Promise((resolve) => window.__pageBench.afterPaint(resolve))) - start);
    }
    return { frames, works };
  };`;

// The plan timeline at its five-year zoom: each frame of a block's right edge dragged one week further, and
// the page's work for the move, which redraws the timeline (the view's checks of the new plan wait until the
// pointer rests). The last run block is dragged, as nothing follows it; the drag ends with a cancel, so
// nothing is stored.
const timelineDragBody = `${measureMovesText}
  const zoom = [...document.querySelectorAll('[aria-label="Zoom"] button')].find((b) => b.textContent === '5 years');
  zoom.click();
  while (!zoom.classList.contains('active')) await new Promise((resolve) => requestAnimationFrame(resolve));
  await new Promise((resolve) => window.__pageBench.afterPaint(resolve));
  const lane = document.querySelector('.plan-timeline .tl-lane');
  const weekPx = lane.getBoundingClientRect().width / 279;
  const blocks = [...lane.querySelectorAll('.tl-block')];
  const block = blocks[blocks.length - 1];
  const handle = block.querySelector('[data-handle="right"]');
  const box = handle.getBoundingClientRect();
  const at = (weeks) => ({ bubbles: true, pointerId: 7, button: 0, clientX: box.left + 3 + weeks * weekPx, clientY: box.top + 10 });
  handle.dispatchEvent(new PointerEvent('pointerdown', at(0)));
  await new Promise((resolve) => requestAnimationFrame(resolve));
  const measured = await measureMoves(block, at);
  block.dispatchEvent(new PointerEvent('pointercancel', at(0)));
  return measured;`;

async function timelineMeasures(session) {
  await session.executeAsync(showViewBody, 'Macro plan', ['.plan-timeline .tl-block']);
  const frames = [];
  const works = [];
  for (let sample = 0; sample < samples; sample++) {
    const drag = await session.executeAsync(timelineDragBody);
    frames.push(...drag.frames);
    works.push(...drag.works);
  }
  return {
    dragFrame: median(frames),
    dragFrameWorst: Math.max(...frames),
    dragWork: median(works),
    dragWorkWorst: Math.max(...works),
    dragWorkOver8: works.filter((work) => work > 8).length,
    works,
    moves: works.length,
  };
}

// Typing, a key to the frame that shows it: each key's keydown, as the window delivers it, to the paint of
// the next frame. The block editor's "Peak km/week" (each key previews the plan on the timeline and checks
// it) beside a plain input on the same page, which nothing listens to, typed alike: real keys, one every
// 100 ms, each changing the value (6, 60, 6, 63, 6, …), after the field's text was made "6" untimed.
const setupKeys = `${end}${backspace}${backspace}${backspace}6`;
const timedKeys = Array.from({ length: 8 }, (_, index) => `${(index * 3) % 10}${backspace}`).join('');

// Real keys into the focused element, one every `msPerKey`.
async function pressKeys(session, keys) {
  const actions = [...keys].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }, { type: 'pause', duration: msPerKey }]);
  try {
    await session.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  } finally {
    await session.command('DELETE', '/actions');
  }
}

const keyFramesStart = `
  window.__keyFrames = [];
  window.__keyListener = () => {
    const start = performance.now();
    window.__pageBench.afterPaint((now) => window.__keyFrames.push(now - start));
  };
  document.addEventListener('keydown', window.__keyListener, true);`;

async function keyFrames(session, field) {
  await typeKeyByKey(session, field, setupKeys);
  await session.execute(keyFramesStart);
  await pressKeys(session, timedKeys);
  await session.waitFor(`return window.__keyFrames.length >= ${timedKeys.length}`, 'every key drawn');
  return session.execute("document.removeEventListener('keydown', window.__keyListener, true); return window.__keyFrames");
}

const percentile = (values, share) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];

async function typingMeasures(session) {
  await session.executeAsync(showViewBody, 'Macro plan', ['.plan-timeline .tl-block']);
  await click(session, await session.execute("return [...document.querySelectorAll('.plan-timeline .tl-lane .tl-block')].at(-1)"));
  await session.waitFor(`return !!document.querySelector('.block-editor input[aria-label="Peak km/week"]')`, 'the block editor');
  // The editor opens below the first screen: scrolled to, as a person scrolls to a field before clicking it.
  const peak = await session.execute(`return document.querySelector('.block-editor input[aria-label="Peak km/week"]')`);
  await scrollToCentre(session, peak);
  const plain = await session.execute(`
    const input = document.createElement('input');
    input.id = 'bench-plain-input';
    input.style.cssText = 'position: fixed; top: 8px; right: 8px; z-index: 10';
    document.body.append(input);
    return input;`);
  const keys = { peak: [], plain: [] };
  try {
    for (let sample = 0; sample < samples; sample++) {
      keys.plain.push(...(await keyFrames(session, plain)));
      keys.peak.push(...(await keyFrames(session, peak)));
    }
  } finally {
    await session.execute(`
      document.getElementById('bench-plain-input')?.remove();
      [...document.querySelectorAll('.block-editor-buttons button')].find((b) => b.textContent === 'Cancel')?.click();`);
  }
  const figures = (list) => ({ median: median(list), p90: percentile(list, 0.9), worst: Math.max(...list) });
  return { peak: figures(keys.peak), plain: figures(keys.plain) };
}

// The Season chart: each frame of the last future week's bar pulled up 3 px a move, and of the last
// phase edge pulled left 8 px a move, and the page's work for each move. Both drags end with a cancel, so
// nothing is stored. The same moves over the view's head, where nothing listens, are the floor of that work.
const seasonDragBody = `${measureMovesText}
  const [kind] = args;
  const handles = {
    bar: () => [...document.querySelectorAll('.bt-bar.editable')].at(-1),
    edge: () => [...document.querySelectorAll('.bt-edge')].at(-1),
    none: () => document.querySelector('.season-head'),
  };
  const handle = handles[kind]();
  const box = handle.getBoundingClientRect();
  const at = (step) => ({
    bubbles: true, pointerId: 9, button: 0,
    clientX: box.left + box.width / 2 - (kind === 'bar' ? 0 : step * 8),
    clientY: box.top + box.height / 2 - (kind === 'bar' ? step * 3 : 0),
  });
  handle.dispatchEvent(new PointerEvent('pointerdown', at(0)));
  await new Promise((resolve) => window.__pageBench.afterPaint(resolve));
  const measured = await measureMoves(handle, at);
  handle.dispatchEvent(new PointerEvent('pointercancel', at(0)));
  return measured;`;

async function seasonMeasures(session) {
  await session.executeAsync(showViewBody, 'Season', ['.bt-edge']);
  const figures = {};
  for (const kind of ['none', 'bar', 'edge']) {
    const frames = [];
    const works = [];
    for (let sample = 0; sample < samples; sample++) {
      const drag = await session.executeAsync(seasonDragBody, kind);
      frames.push(...drag.frames);
      works.push(...drag.works);
    }
    figures[kind] = { frame: median(frames), frameWorst: Math.max(...frames), work: median(works), workWorst: Math.max(...works) };
  }
  return figures;
}

const noWeekMeasures = { forward: {}, back: {} };

// The list reload's rounds: the samples, but never fewer than three, whose median still means something.
const listRepetitions = Math.max(samples, 3);
const largeListRows = 100_000;

/** A data folder holding only `largeListRows` activities, for the list reload. */
async function seedLargeList() {
  const dataHome = await createDataHome();
  const session = await startOn(dataHome);
  try {
    await storeActivities(session, largeListRows);
  } finally {
    await session.quit();
  }
  return dataHome;
}

// The start on 100,000 activities (its longest task) and their list reload, in a session of its own, once the
// page has painted them.
async function largeListReload(dataHome, recorder) {
  const session = await startRecorded(dataHome, recorder);
  try {
    await pageLoad(session);
    const longestTask = await longestTaskAtStart(session);
    return { ...(await listReload(session, listRepetitions)), longestTask };
  } finally {
    await session.quit();
  }
}

// Two sessions on the same data. The first shows the views, drags and types, as a person does after the
// program started; its memory is read after start, after every view and after the drags. The second
// reloads the page and navigates away and back, which a person never does (nothing in the program reloads
// its page): each page left behind is garbage in WebKit's web process for a while, which read after the
// views counted as if the views kept it.
async function measureViews(dataHome, recorder) {
  const session = await startRecorded(dataHome, recorder);
  try {
    const cold = await pageLoad(session);
    const startPss = await settledPss(session);
    progress('start-up');
    const rounds = await viewRenders(session);
    const viewsPss = await settledPss(session);
    progress('views');
    const week = drags ? await weekMeasures(session) : noWeekMeasures;
    progress('week switch and drag');
    const timeline = drags ? await timelineMeasures(session) : {};
    progress('timeline drag');
    const season = drags ? await seasonMeasures(session) : { none: {}, bar: {}, edge: {} };
    progress('season chart drags');
    const dragsPss = drags ? await settledPss(session) : null;
    const typing = await typingMeasures(session);
    progress('typing');
    return { cold, rounds, typing, week, timeline, season, startPss, viewsPss, dragsPss };
  } finally {
    await session.quit();
  }
}

async function measureReloads(dataHome, recorder) {
  const session = await startRecorded(dataHome, recorder);
  try {
    await pageLoad(session);
    const programPage = await session.url();
    await sleep(2000);
    const loads = [];
    const emptyAfterData = [];
    for (let sample = 0; sample < samples; sample++) {
      loads.push(await reloadAndMeasure(session));
      emptyAfterData.push(await emptyPageAfterData(session, programPage));
    }
    progress('page reloads');
    const roundTrips = await session.executeAsync(roundTripBody);
    const from = isoDay(new Date(Date.parse(`${today}T00:00:00Z`) - 731 * 86_400_000));
    const transfers = [];
    for (let sample = 0; sample < samples; sample++) transfers.push(await session.executeAsync(transferBody, from));
    progress('command floors');
    const tenYears = await listReload(session, listRepetitions);
    progress('list reload, ten years');
    return { loads, emptyAfterData, roundTrips, transfers, tenYears };
  } finally {
    await session.quit();
  }
}

async function measure(dataHome, recorder) {
  const { rounds, ...viewsSession } = await measureViews(dataHome, recorder);
  const firstRounds = [rounds[0], ...(await moreFirstRounds(dataHome, recorder))];
  progress('first renders');
  const renders = viewFigures(firstRounds, rounds.slice(1));
  return { ...viewsSession, renders, ...(await measureReloads(dataHome, recorder)) };
}

const ms = (value) => (Number.isFinite(value) ? `${value.toFixed(1)} ms` : '–');
const mb = (value) => (Number.isFinite(value) ? `${value.toFixed(0)} MB` : '–');
const sum = (sizes) => processNames.reduce((total, name) => total + sizes[name], 0);

// The longest a task at start may hold the window (ms), at ten years and at 100,000 activities.
const longestTaskGoals = { tenYears: 200, largeList: 1000 };

// One run's figures: [name, value, floor or null, unit].
function figures(measured) {
  const { cold, loads, emptyAfterData, starts, renders, typing, week, timeline, season, roundTrips, transfers, bare, shellRenders } = measured;
  const { tenYears, largeList } = measured;
  const floors = {
    paint: median(bare),
    paintAtStart: starts.empty.paint,
    paintAfterData: median(emptyAfterData),
    shell: median(shellRenders),
    roundTrip: median(roundTrips),
    transfer: median(transfers),
  };
  const standing = renders.find(({ label }) => label === 'Where I stand');
  const weekView = renders.find(({ label }) => label === 'Week');
  const pick = (key) => median(loads.map((load) => load[key]));
  const rows = [
    ['Floor: the bare window, start-up to its data painted (from its own start)', starts.bare.dataSinceProgramStart, null],
    ['Start-up to the page’s own screen with the data, which takes a press (from the program’s own start; goal ≤ 1.3×)', starts.page.ownScreenSinceProgramStart, starts.bare.dataSinceProgramStart],
    ['A click in the first seconds: Macro plan pressed as that screen is there, to its first render (goal ≤ 3×)', starts.page.firstClick, floors.shell],
    // The bare window's own longest task is not measured (its page has no heartbeat): the goals stand in.
    ['Goal: the longest main-thread task at start, ten years', longestTaskGoals.tenYears, null],
    ['Longest main-thread task, start to the page’s own screen and 3 s after, ten years', starts.page.longestTask, longestTaskGoals.tenYears],
    [`Goal: the longest main-thread task at start, ${largeListRows.toLocaleString('en')} activities`, longestTaskGoals.largeList, null],
    [`Longest main-thread task, start to the page’s own screen and 3 s after, ${largeListRows.toLocaleString('en')} activities`, largeList.longestTask, longestTaskGoals.largeList],
    ...[[tenYears, 'ten years'], [largeList, `${largeListRows.toLocaleString('en')} activities`]].flatMap(([list, what]) => [
      [`Floor: the answer channel moving and parsing the list, ${what} (${list.mb.toFixed(1)} MB)`, list.floor, null],
      [`List reload, ${what} (goal ≤ 1.3×)`, list.reload, list.floor],
      ['  the same bytes over the custom scheme', list.scheme, list.floor],
      ['  parsing alone', list.parse, null],
    ]),
    ['Floor: empty page, first paint', floors.paint, null],
    ['Floor: empty page, first paint at program start', floors.paintAtStart, null],
    ['  of which until the document starts', starts.empty.documentStart, null],
    ['  from the program’s own start', starts.empty.sinceProgramStart, null],
    ['Floor: empty page, first paint right after the ten-year page painted', floors.paintAfterData, null],
    ['Floor: command round trip (get_settings)', floors.roundTrip, null],
    ['Floor: JSON transfer of a full reload’s data', floors.transfer, null],
    ['Floor: the shell’s empty view render (“Where I stand” without data)', floors.shell, null],
    ['Start-up first paint (program start)', starts.page.paint, floors.paintAtStart],
    ['  of which until the document starts', starts.page.documentStart, null],
    ['  from the program’s own start', starts.page.sinceProgramStart, starts.empty.sinceProgramStart],
    ['Start-up first paint (page reload)', pick('loadingPainted'), floors.paint],
    ['  against the empty page right after the ten-year page painted', pick('loadingPainted'), floors.paintAfterData],
    ['  of which until the document starts', pick('documentStart'), null],
    ['Full reload: first command to data painted (program start)', cold.fullReload, floors.transfer],
    ['Full reload: first command to data painted (page reload)', pick('fullReload'), floors.transfer],
    ['  of which after the last answer', pick('afterCommands'), null],
    ['Start to data painted (page reload)', pick('ownScreenPainted'), floors.paint],
    ...renders.flatMap(({ label, first, again }) => [
      [`View “${label}”: first render`, first, floors.paint],
      [`View “${label}”: later renders (median)`, again, floors.paint],
    ]),
    ['View “Where I stand”: first render, against the empty view render (goal ≤ 2×)', standing?.first, floors.shell],
    ['  its last card (the load charts) painted, first render', standing?.lastFirst, floors.shell],
    ['  its last card painted, later renders (median)', standing?.lastAgain, floors.shell],
    ...['Season', 'Macro plan', 'Week', 'Methods'].map((label) => [
      `View “${label}”: first render to its content, against the empty view render (goal ≤ 3×)`,
      renders.find((render) => render.label === label)?.first,
      floors.shell,
    ]),
    ['Floor: a key in a plain input on the same page, to its frame (median)', typing.plain.median, null],
    ['Typing “Peak km/week”: a key to its frame (median; goal ≤ 2×)', typing.peak.median, typing.plain.median],
    ['  90th percentile, against the plain input’s', typing.peak.p90, typing.plain.p90],
    ['  slowest, against the plain input’s', typing.peak.worst, typing.plain.worst],
    // A week switch draws a whole view again: it is held to the shell's empty view render; a drag frame to a paint.
    ['Week view: switch to the next week, not shown before', week.forward.frame, floors.shell],
    ['  of which the page’s work before the frame', week.forward.work, null],
    ['Week view: switch back to the previous week', week.back.frame, floors.shell],
    ['  of which the page’s work before the frame', week.back.work, null],
    ['Week view: a drag frame (median)', week.dragFrame, floors.paint],
    ['Week view: a drag frame (slowest)', week.dragFrameWorst, floors.paint],
    ['  of which the page’s work before the frame (median)', week.dragWork, null],
    ['  of which the page’s work before the frame (slowest)', week.dragWorkWorst, null],
    ['Floor: a pointer move nothing listens to, to its frame (median)', season.none.frame, null],
    ['Floor: a pointer move nothing listens to, to the end of the page’s work', season.none.work, null],
    ['Plan timeline, 5 years: a drag frame (median; goal ≤ 1.1× a move nothing listens to)', timeline.dragFrame, season.none.frame],
    ['Plan timeline, 5 years: a drag frame (slowest)', timeline.dragFrameWorst, floors.paint],
    ['  of which the page’s work for the move (median; goal 2 ms)', timeline.dragWork, null],
    ['  of which the page’s work for the move (slowest; goal ≤ 8 ms)', timeline.dragWorkWorst, null],
    [`  moves whose work took over 8 ms, of ${timeline.moves ?? 0} (goal none)`, timeline.dragWorkOver8, null, 'count'],
    ['  the page’s own work for the move, beyond a move nothing listens to (median)', timeline.dragWork - season.none.work, null],
    [`  moves whose own work took over 8 ms beyond it, of ${timeline.moves ?? 0}`, timeline.works?.filter((work) => work - season.none.work > 8).length, null, 'count'],
    ...[['bar', 'a bar'], ['edge', 'a phase edge']].flatMap(([kind, name]) => [
      [`Season chart: ${name} drag frame (median)`, season[kind].frame, floors.paint],
      [`Season chart: ${name} drag frame (slowest)`, season[kind].frameWorst, floors.paint],
      ['  of which the page’s work for the move (median)', season[kind].work, season.none.work],
      ['  of which the page’s work for the move (slowest)', season[kind].workWorst, season.none.work],
    ]),
  ];
  const { startPss, viewsPss, dragsPss, emptyPss } = measured;
  const barePss = starts.bare.pss;
  const mbRows = [
    ...processNames.map((name) => [`Floor: PSS of the bare window’s ${name} process after its data painted`, barePss[name], null]),
    ['Floor: PSS of the bare window’s three after its data painted', sum(barePss), null],
    ['PSS of the three after start, against the bare window (goal ≤ 1.5×)', sum(startPss), sum(barePss)],
    ['  their anonymous part alone, against the bare window’s', startPss.anon, barePss.anon],
    ...processNames.map((name) => [`PSS of the ${name} process after start`, startPss[name], null]),
    ['PSS of the three after start', sum(startPss), null],
    ...processNames.map((name) => [`PSS of the ${name} process after every view`, viewsPss[name], startPss[name]]),
    ['PSS of the three after every view, against after start (goal ≤ 1.5×)', sum(viewsPss), sum(startPss)],
    ['  their anonymous part alone, against after start', viewsPss.anon, startPss.anon],
    ['  against the program with no data after its views', sum(viewsPss), sum(emptyPss)],
    ['PSS of the three after the drags, against after start', dragsPss ? sum(dragsPss) : Number.NaN, sum(startPss)],
    ['Floor: PSS of the three with no data (empty data folder) after its views', sum(emptyPss), null],
  ];
  return [...rows.map(([name, value, floor, unit = 'ms']) => [name, value, floor, unit]), ...mbRows.map((row) => [...row, 'MB'])];
}

// The figures of every run, one line each: the median of the runs' values and of their ratios to the floor
// of the same run, and with more than one run the range of those ratios.
function report(seeded, runs, log = console.log) {
  log(`Page benchmark, ${today}: ${seeded.activities} activities, ${seeded.healthDays} health days, ` +
    `${seeded.blocks} blocks, ${seeded.races} races; ${samples} samples (program starts ${2 * samples}, first renders each in ${samples} sessions, empty view renders ${emptyViewSamples}), medians` +
    (runs.length > 1 ? `; medians of ${runs.length} runs, the ratios' range after them.` : '.'));
  const width = Math.max(...runs[0].map(([name]) => name.length));
  runs[0].forEach(([name, , floor, unit], line) => {
    const value = median(runs.map((run) => run[line][1]));
    const show = {
      ms,
      MB: mb,
      count: (count) => (Number.isFinite(count) ? String(count) : '–'),
      load: (load) => load.toFixed(2),
    }[unit];
    const ratios = runs.map((run) => run[line][1] / run[line][2]).filter(Number.isFinite);
    const range = runs.length > 1 && ratios.length ? `  (${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)})` : '';
    log(`${name.padEnd(width)}  ${show(value).padStart(11)}  ${floor !== null && ratios.length ? `${median(ratios).toFixed(2)}×${range}` : ''}`);
  });
}

async function run(dataHome, largeListHome, recorder) {
  const loadAtStart = loadavg()[0];
  const measured = await measure(dataHome, recorder);
  const largeList = await largeListReload(largeListHome, recorder);
  progress(`list reload, ${largeListRows} activities`);
  const starts = await programStarts(dataHome, recorder);
  progress('program starts');
  const { paints: bare, shellRenders, emptyPss } = await bareFirstPaints(recorder);
  progress('empty page');
  return [
    ['Load average (1 minute) as the run started', loadAtStart, null, 'load'],
    ['Load average (1 minute) as the run ended', loadavg()[0], null, 'load'],
    ...figures({ ...measured, largeList, starts, bare, shellRenders, emptyPss }),
  ];
}

// A run's own work, and whatever ran before the benchmark, stays in the 1-minute load average for
// minutes, and runs one after the other each started on the last one's load: the fifth of five began near
// 2 and ended above it. So each run waits until that average is under 1, three minutes at most.
async function settleLoad() {
  const giveUp = Date.now() + 180_000;
  while (loadavg()[0] >= 1 && Date.now() < giveUp) await sleep(5_000);
}

async function main() {
  const recorder = new URL('./recorder.js', import.meta.url).pathname;
  const dataHome = options.data ?? (await createDataHome());
  let largeListHome;
  try {
    const seededBefore = await access(databasePath(dataHome)).then(() => true, () => false);
    const started = Date.now();
    const seeded = seededBefore ? tenYearsCounts(today) : await seedTenYears(dataHome, today);
    largeListHome = await seedLargeList();
    console.error(`seeded in ${((Date.now() - started) / 1000).toFixed(0)} s`);
    await sleep(500);
    const runs = [];
    for (let index = 0; index < Number(options.runs); index++) {
      await settleLoad();
      runs.push(await run(dataHome, largeListHome, recorder));
      progress(`run ${index + 1} of ${options.runs}`);
      // Each run's own figures as it ends, on the progress output.
      if (Number(options.runs) > 1) report(seeded, runs.slice(-1), console.error);
    }
    report(seeded, runs);
  } finally {
    if (largeListHome !== undefined) await removeDataHome(largeListHome);
    if (options.data === undefined) await removeDataHome(dataHome);
  }
}

await main();
