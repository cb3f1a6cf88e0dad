// A small W3C WebDriver client for WebKitWebDriver: it launches the real program with a temporary data
// directory, and speaks the few commands the real-window tests need.
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { endGroup, spawnGroup } from './processes.mjs';

const program = process.env.PACELOOM_PROGRAM;
const screenshots = process.env.PACELOOM_SCREENSHOTS;

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export class Session {
  constructor(base, id, driver, dataHome, ownsDataHome) {
    this.base = base;
    this.id = id;
    this.driver = driver;
    this.dataHome = dataHome;
    this.ownsDataHome = ownsDataHome;
  }

  /**
   * Starts WebKitWebDriver and, through it, the program; `env` adds variables. Without `dataHome` the program
   * gets a fresh data directory that `quit` removes; with one (see data.mjs) it keeps what an earlier session
   * stored there, and the directory outlives the session.
   */
  static async start({ env = {}, dataHome } = {}) {
    if (!program) throw new Error('PACELOOM_PROGRAM is not set');
    const ownsDataHome = dataHome === undefined;
    if (ownsDataHome) dataHome = await mkdtemp(join(tmpdir(), 'paceloom-e2e-'));
    const port = await freePort();
    const driver = spawnGroup('WebKitWebDriver', [`--port=${port}`], {
      env: { ...process.env, ...env, XDG_DATA_HOME: dataHome },
      logName: basename(dataHome),
    });
    const base = `http://127.0.0.1:${port}`;
    try {
      await waitForDriver(base);
      const created = await request(base, 'POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: program, args: [] } } },
      });
      return new Session(base, created.sessionId, driver, dataHome, ownsDataHome);
    } catch (error) {
      // A session that never started leaves neither the driver nor its data behind.
      await endGroup(driver);
      if (ownsDataHome) await rm(dataHome, { recursive: true, force: true });
      throw error;
    }
  }

  command(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  title() {
    return this.command('GET', '/title');
  }

  url() {
    return this.command('GET', '/url');
  }

  execute(script, ...args) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  /** Runs an async function body; its resolved value is the result. */
  executeAsync(body, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
        .then(done, (e) => done({ thrown: String(e) }));`;
    return this.command('POST', '/execute/async', { script, args });
  }

  /** Polls `predicate` (a script returning a value) until it is truthy. */
  async waitFor(predicate, what, timeoutMs = 15000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.execute(predicate);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  /** Saves a PNG of the page under the build's screenshot folder; answers the file's path. */
  async screenshot(name) {
    const png = Buffer.from(await this.command('GET', '/screenshot'), 'base64');
    await mkdir(screenshots, { recursive: true });
    const file = join(screenshots, `${name.replace(/[^A-Za-z0-9_-]+/g, '-')}.png`);
    await writeFile(file, png);
    return file;
  }

  /**
   * Ends the session, the driver and the program it launched. The program keeps its one window open
   * whatever a session asks and outlives a stopped driver, so the driver's whole process group is ended.
   */
  async quit() {
    try {
      await this.command('DELETE', '');
    } catch {
      // the group's end below closes the window anyway
    }
    await endGroup(this.driver);
    if (this.ownsDataHome) await rm(this.dataHome, { recursive: true, force: true });
  }
}

async function waitForDriver(base) {
  const deadline = Date.now() + 20000;
  for (;;) {
    try {
      const status = await request(base, 'GET', '/status');
      if (status.ready) return;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline) throw new Error('WebKitWebDriver did not start');
    await sleep(100);
  }
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) {
    const { error, message } = answer.value ?? {};
    throw Object.assign(new Error(`${method} ${path}: ${error}: ${message}`), { webDriverError: error });
  }
  return answer.value;
}
