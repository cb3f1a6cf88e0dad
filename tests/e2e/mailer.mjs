// A private desktop whose only handler of mailto links is a recording "mail program": it writes the link it
// was started with to a file. The system's data other than its programs (schemas, MIME types, icons,
// themes) is linked in, so the program under test runs as usual.
import { chmod, mkdir, mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

/** Answers `env` (for Session.start), `received()` (the link, waited for) and `remove()`. */
export async function createRecordingMailer() {
  const desktop = await mkdtemp(join(tmpdir(), 'paceloom-desktop-'));
  const received = join(desktop, 'received');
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

  return {
    env: {
      XDG_DATA_DIRS: join(desktop, 'data'),
      XDG_CONFIG_HOME: join(desktop, 'config'),
      XDG_CONFIG_DIRS: join(desktop, 'config'),
    },
    async received(timeoutMs = 10000) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const text = await readFile(received, 'utf8').catch(() => '');
        if (text !== '') return text;
        if (Date.now() > deadline) throw new Error(`the mail program received nothing within ${timeoutMs} ms`);
        await sleep(100);
      }
    },
    remove: () => rm(desktop, { recursive: true, force: true }),
  };
}
