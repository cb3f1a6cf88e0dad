// The desktop around the program: its windows on the display, found and given the keyboard as a person
// does it (there is no window manager), and a desktop whose light or dark preference a test sets: a private
// session bus carrying a fake portal (fake_portal.py) whose color-scheme setting the test switches, as a
// person does in the desktop settings.
import { execFile } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { endGroup, spawnGroup } from './processes.mjs';

const run = promisify(execFile);

/** Asks `look` every 50 ms until it answers something other than null; fails naming `what` after `timeoutMs`. */
async function untilSeen(look, what, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const seen = await look();
    if (seen !== null) return seen;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(50);
  }
}

/** The ids of the top-level windows shown on the display: all of them, or those titled `title`. */
export async function shownWindows(title) {
  const name = title === undefined ? '' : `^${title}$`;
  for (let tries = 1; ; tries += 1) {
    try {
      const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--maxdepth', '1', '--name', name]);
      return stdout.trim().split('\n').filter(Boolean);
    } catch (error) {
      // A window that went while xdotool looked at it fails the search (BadWindow): the search is made again.
      if (error.code === 1 && /X Error/.test(error.stderr) && tries < 10) continue;
      if (error.code === 1 && error.stderr === '') return []; // xdotool's answer when no window matches
      throw error;
    }
  }
}

/** Waits for a window titled `title` to be shown; answers its id. */
export function shownWindow(title, timeoutMs = 20000) {
  return untilSeen(async () => (await shownWindows(title))[0] ?? null, `a window titled "${title}"`, timeoutMs);
}

/** Waits for a top-level window that is not among `before` (ids) to be shown; answers its id. */
export function newWindow(before, what, timeoutMs = 10000) {
  return untilSeen(async () => (await shownWindows()).find((id) => !before.includes(id)) ?? null, what, timeoutMs);
}

/** Waits until the window `id` is no longer shown. */
export function windowGone(id, what, timeoutMs = 10000) {
  return untilSeen(async () => ((await shownWindows()).includes(id) ? null : true), what, timeoutMs);
}

/**
 * Gives the window `id` the keyboard, and waits until the display says it has it: the keys sent after that
 * reach it, behind the focus change, in the order they are sent.
 */
export async function focusWindow(id, timeoutMs = 10000) {
  await run('xdotool', ['windowfocus', id]);
  await untilSeen(async () => ((await run('xdotool', ['getwindowfocus'])).stdout.trim() === id ? true : null), `the keyboard focus on window ${id}`, timeoutMs);
}

// GTK's entry completion acts a moment (100 ms) after the text last changed, and a Return that comes before
// goes to it rather than to the dialog: here a Return at once is lost, one 150 ms later is not. Nothing on
// the display shows that moment, so typing waits it out, with room for a busy machine.
const entryCompletionDelayMs = 300;

/** Types `text` into the focused field of a GTK file chooser, ready for the Return that answers it. */
export async function typeIntoFileChooser(text) {
  await run('xdotool', ['type', '--delay', '20', text]);
  await sleep(entryCompletionDelayMs);
}

/** The window titled `title`, once shown, with the keyboard; answers its id. */
export async function focusedWindow(title, timeoutMs = 20000) {
  const id = await shownWindow(title, timeoutMs);
  await focusWindow(id);
  return id;
}

const portalScript = fileURLToPath(new URL('./fake_portal.py', import.meta.url));

// The portal's color-scheme values.
export const NO_PREFERENCE = 0;
export const PREFER_DARK = 1;
export const PREFER_LIGHT = 2;

/** The first line a child writes to its standard output. */
async function firstLine(child, what) {
  const lines = createInterface({ input: child.stdout });
  const [line] = await Promise.race([
    once(lines, 'line'),
    once(child, 'exit').then(() => {
      throw new Error(`${what} ended before it was ready`);
    }),
  ]);
  return line.trim();
}

/**
 * Starts the bus and the portal with `scheme`. Answers `env` (the variables a session needs to see this
 * desktop: Session.start({ env })), `setScheme` (changes the preference) and `stop` (ends both).
 */
export async function startFakeDesktop(scheme) {
  // The bus starts services the program asks for (the accessibility bus among them) in its own group.
  const bus = spawnGroup('dbus-daemon', ['--session', '--nofork', '--nopidfile', '--print-address=1'], {
    stdio: ['ignore', 'pipe'],
    logName: 'session-bus',
  });
  let portal;
  const stop = async () => {
    await endGroup(portal);
    await endGroup(bus);
  };
  try {
    const address = await firstLine(bus, 'dbus-daemon');
    portal = spawnGroup('/usr/bin/python3', [portalScript, String(scheme)], {
      env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
      stdio: ['pipe', 'pipe'],
      logName: 'fake-portal',
    });
    const ready = await firstLine(portal, 'the fake portal');
    if (ready !== 'ready') throw new Error(`the fake portal said ${ready}`);
    return {
      env: { DBUS_SESSION_BUS_ADDRESS: address, GSETTINGS_BACKEND: 'memory' },
      setScheme: (next) => portal.stdin.write(`${next}\n`),
      stop,
    };
  } catch (error) {
    await stop();
    throw error;
  }
}

/**
 * A drag with the display's own pointer, as a hand makes it: pressed at `from`, moved in `steps` to `to`
 * and released there (both in the page's coordinates of the window `id`, whose page fills it). WebDriver's
 * pointer actions skip what the display's pointer does on its way, such as selecting the text it passes.
 */
export async function pointerDragOnDisplay(id, from, to, steps = 8) {
  const { stdout } = await run('xdotool', ['getwindowgeometry', '--shell', id]);
  const origin = Object.fromEntries(stdout.trim().split('\n').map((line) => line.split('=')));
  const at = (point) => [String(Math.round(Number(origin.X) + point.x)), String(Math.round(Number(origin.Y) + point.y))];
  await run('xdotool', ['mousemove', ...at(from), 'mousedown', '1']);
  for (let step = 1; step <= steps; step += 1) {
    await run('xdotool', ['mousemove', ...at({ x: from.x + ((to.x - from.x) * step) / steps, y: from.y + ((to.y - from.y) * step) / steps })]);
    await sleep(40);
  }
  await run('xdotool', ['mouseup', '1']);
}

/**
 * Holds the display's key `key` (an X key name) down for `ms` on the window `id`, which takes the keyboard
 * first, so that the display repeats it as a held key repeats.
 */
export async function holdKeyOnDisplay(id, key, ms) {
  await focusWindow(id);
  await run('xdotool', ['keydown', key]);
  await sleep(ms);
  await run('xdotool', ['keyup', key]);
}
