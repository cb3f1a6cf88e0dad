import { describe, expect, it, vi } from 'vitest';
import { createFakeShellServices } from '../testing/fakeServices';
import { createPageEventChannel } from './pageEvents';
import { createShellServices, type DownloadEvent, type Invoke, type ShellServices } from './services';

function setUp(answer: (command: string, args?: Record<string, unknown>) => unknown = () => null) {
  const target: { __paceloomEvent?: (channel: string, payload: unknown) => void } = {};
  const events = createPageEventChannel(target);
  const call = vi.fn<Invoke>(async (command, args) => answer(command, args));
  return { call, events, target, services: createShellServices(call, events) };
}

describe('shell services', () => {
  it.each<[string, (s: ShellServices) => Promise<unknown>, string, Record<string, unknown> | undefined]>([
    [
      'an activity-files dialog',
      (s) =>
        s.openDialog({
          title: 'Activity files',
          multiple: true,
          filters: [{ name: 'Activity files', extensions: ['fit', 'gpx', 'tcx', 'gz'] }],
        }),
      'shell/dialog/open',
      {
        title: 'Activity files',
        multiple: true,
        filters: [{ name: 'Activity files', extensions: ['fit', 'gpx', 'tcx', 'gz'] }],
      },
    ],
    [
      'a folder dialog',
      (s) => s.openDialog({ title: 'The unzipped Strava export folder', directory: true }),
      'shell/dialog/open',
      { title: 'The unzipped Strava export folder', directory: true },
    ],
    [
      'a save dialog',
      (s) =>
        s.saveDialog({
          title: 'Save the plan file',
          defaultPath: 'My plan.paceloom',
          filters: [{ name: 'Paceloom plan', extensions: ['paceloom'] }],
        }),
      'shell/dialog/save',
      {
        title: 'Save the plan file',
        defaultPath: 'My plan.paceloom',
        filters: [{ name: 'Paceloom plan', extensions: ['paceloom'] }],
      },
    ],
    [
      'a message',
      (s) => s.message('Saved.', { kind: 'warning' }),
      'shell/dialog/message',
      { kind: 'warning', message: 'Saved.' },
    ],
    [
      'the opener',
      (s) => s.openUrl('mailto:feedback@paceloom.app?subject=x'),
      'shell/opener/open',
      { url: 'mailto:feedback@paceloom.app?subject=x' },
    ],
    ['the version', (s) => s.appVersion(), 'shell/app/version', undefined],
    ['the name', (s) => s.appName(), 'shell/app/name', undefined],
    ['a restart', (s) => s.restart(), 'shell/process/restart', undefined],
    ['an update check', (s) => s.checkForUpdate(15000), 'shell/updater/check', { timeout: 15000 }],
  ])('calls %s by its service name', async (_name, use, service, args) => {
    const { call, services } = setUp();
    await use(services);
    expect(call).toHaveBeenCalledTimes(1);
    expect(call.mock.calls[0]).toEqual(args === undefined ? [service] : [service, args]);
  });

  it.each([
    ['cancelled', null],
    ['one file', '/home/me/RUN.FIT'],
    ['several files', ['/home/me/a.fit', '/home/me/b.gpx']],
  ])('answers the dialog as the shell does: %s', async (_name, chosen) => {
    const { services } = setUp(() => chosen);
    expect(await services.openDialog({ multiple: Array.isArray(chosen) })).toEqual(chosen);
  });

  it('rejects with the shell error text', async () => {
    const { services } = setUp(() => {
      throw 'This address is outside what the page may open.';
    });
    await expect(services.openUrl('http://paceloom.app/')).rejects.toBe('This address is outside what the page may open.');
  });

  it('answers none when no newer release exists', async () => {
    const { services } = setUp(() => null);
    expect(await services.checkForUpdate(15000)).toBeNull();
  });

  it('offers a found update and installs it with its events in order', async () => {
    const found = { version: '0.11.0', date: null, body: '## 0.11.0 · 2027-01-05\n- New', currentVersion: '0.10.6' };
    const { call, target, services } = setUp((command) => {
      if (command === 'shell/updater/check') return found;
      // The shell delivers the events before the install answers.
      target.__paceloomEvent?.('updater/progress', { event: 'Started', data: { contentLength: null } });
      target.__paceloomEvent?.('other/channel', { event: 'Finished' });
      target.__paceloomEvent?.('updater/progress', { event: 'Progress', data: { chunkLength: 10 } });
      target.__paceloomEvent?.('updater/progress', { event: 'Progress', data: { chunkLength: 5 } });
      target.__paceloomEvent?.('updater/progress', { event: 'Finished' });
      return null;
    });
    const update = await services.checkForUpdate(15000);
    expect(update).toMatchObject({ version: '0.11.0', body: found.body, currentVersion: '0.10.6' });
    expect(update).not.toHaveProperty('date');

    const seen: DownloadEvent[] = [];
    await update!.downloadAndInstall((event) => seen.push(event));
    expect(call).toHaveBeenLastCalledWith('shell/updater/install', { version: '0.11.0' });
    expect(seen).toEqual([
      { event: 'Started', data: {} },
      { event: 'Progress', data: { chunkLength: 10 } },
      { event: 'Progress', data: { chunkLength: 5 } },
      { event: 'Finished' },
    ]);

    // Events after the install belong to no one.
    target.__paceloomEvent?.('updater/progress', { event: 'Finished' });
    expect(seen).toHaveLength(4);
  });

  it('keeps a sized start and stops listening when the install fails', async () => {
    const { target, services } = setUp(() => {
      target.__paceloomEvent?.('updater/progress', { event: 'Started', data: { contentLength: 2048 } });
      throw 'The package signature does not verify.';
    });
    const seen: DownloadEvent[] = [];
    await expect(services.installUpdate('0.11.0', (event) => seen.push(event))).rejects.toBe(
      'The package signature does not verify.',
    );
    target.__paceloomEvent?.('updater/progress', { event: 'Finished' });
    expect(seen).toEqual([{ event: 'Started', data: { contentLength: 2048 } }]);
  });
});

describe('the fake shell', () => {
  it('records calls and answers from its script', async () => {
    const shell = createFakeShellServices({
      dialogAnswers: ['/home/me/run.FIT'],
      update: { version: '0.11.0', currentVersion: '0.10.6' },
      installEvents: [{ event: 'Started', data: { contentLength: 3 } }, { event: 'Finished' }],
      failures: { openUrl: 'No program could open the address: none' },
    });
    expect(await shell.openDialog({ title: 'Activity files' })).toBe('/home/me/run.FIT');
    expect(await shell.saveDialog({ title: 'Save the plan file' })).toBeNull();
    await expect(shell.openUrl('mailto:feedback@paceloom.app')).rejects.toBe('No program could open the address: none');
    const events: DownloadEvent[] = [];
    await (await shell.checkForUpdate(15000))!.downloadAndInstall((event) => events.push(event));
    expect(events).toHaveLength(2);
    expect(shell.calls.map((c) => c.service)).toEqual([
      'openDialog',
      'saveDialog',
      'openUrl',
      'checkForUpdate',
      'installUpdate',
    ]);
  });
});
