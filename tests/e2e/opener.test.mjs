// The opener hands an allowed address to the desktop's default program for it, as one argument and
// without a shell, and fails when no program takes it. The desktop here is a private set of XDG folders
// in which a recording "mail program" is the only handler of mailto links; the system's data other than
// its programs (schemas, MIME types, icons, themes) is linked in.
import assert from 'node:assert/strict';
import { chmod, mkdir, mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { Session } from './webdriver.mjs';

describe('the opener', () => {
  let desktop;
  let session;
  let received;

  before(async () => {
    desktop = await mkdtemp(join(tmpdir(), 'paceloom-desktop-'));
    received = join(desktop, 'received');
    const applications = join(desktop, 'data', 'applications');
    await mkdir(applications, { recursive: true });
    for (const shared of ['glib-2.0', 'mime', 'icons', 'themes']) {
      await symlink(join('/usr/share', shared), join(desktop, 'data', shared));
    }
    await mkdir(join(desktop, 'config'));
    const mailer = join(desktop, 'mailer');
    await writeFile(mailer, `#!/bin/sh\nprintf '%s' "$1" > '${received}'\n`);
    await chmod(mailer, 0o755);
    await writeFile(
      join(applications, 'recording-mailer.desktop'),
      ['[Desktop Entry]', 'Type=Application', 'Name=Recording mailer', `Exec=${mailer} %u`,
        'MimeType=x-scheme-handler/mailto;', ''].join('\n'),
    );
    const mimeLine = 'x-scheme-handler/mailto=recording-mailer.desktop;';
    await writeFile(join(applications, 'mimeinfo.cache'), `[MIME Cache]\n${mimeLine}\n`);
    await writeFile(join(desktop, 'config', 'mimeapps.list'), `[Default Applications]\n${mimeLine}\n`);
    session = await Session.start({
      env: { XDG_DATA_DIRS: join(desktop, 'data'), XDG_CONFIG_HOME: join(desktop, 'config'), XDG_CONFIG_DIRS: join(desktop, 'config') },
    });
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
  });

  after(async () => {
    await session?.quit();
    await rm(desktop, { recursive: true, force: true });
  });

  afterEach(async (t) => {
    if (t.passed === false || t.error) t.diagnostic(`screenshot: ${await session.screenshot(t.name)}`);
  });

  it('gives the feedback mail link, untouched, to the mail program', async () => {
    const url = "mailto:feedback@paceloom.app?subject=%5BPaceloom%20bug%5D%20It's%20%60broken%60%3B%20%24(x)&body=Kind%3A%20Bug%0D%0A";
    assert.deepEqual(await callFromPage(session, 'shell/opener/open', { url }), { status: 200, body: 'null' });
    let text = '';
    for (let i = 0; i < 100 && text === ''; i++) {
      text = await readFile(received, 'utf8').catch(() => '');
      if (text === '') await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(text, url);
  });

  it('fails when no program takes the address', async () => {
    const answer = await callFromPage(session, 'shell/opener/open', { url: 'https://paceloom.app/support' });
    assert.equal(answer.status, 400);
    assert.match(JSON.parse(answer.body), /^No program could open the address: /);
  });
});
