// A desktop whose light or dark preference a test sets: a private session bus carrying a fake portal
// (fake_portal.py) whose color-scheme setting the test switches, as a person does in the desktop settings.
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { endGroup, spawnGroup } from './processes.mjs';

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
