import { describe, expect, it } from 'vitest';
import { createFakeShellServices } from '../../testing/fakeServices';
import type { DownloadEvent } from '../../platform/services';
import { checkForUpdate, installUpdate, updateCheckOnStart } from './updateService';

const offered = { version: '0.11.0', currentVersion: '0.10.6' };

async function install(installEvents: DownloadEvent[], failures = {}) {
  const shell = createFakeShellServices({ update: offered, installEvents, failures });
  const update = (await checkForUpdate(shell))!;
  const reports: Array<number | null> = [];
  const done = installUpdate(update, (percent) => reports.push(percent), shell);
  return { shell, reports, done };
}

describe('installUpdate', () => {
  it('reports whole percentages from the Started size and each Progress chunk, then restarts', async () => {
    const { shell, reports, done } = await install([
      { event: 'Started', data: { contentLength: 300 } },
      { event: 'Progress', data: { chunkLength: 100 } },
      { event: 'Progress', data: { chunkLength: 101 } },
      { event: 'Progress', data: { chunkLength: 99 } },
      { event: 'Finished' },
    ]);
    await done;
    expect(reports).toEqual([33, 67, 100]);
    expect(shell.calls.map((call) => call.service)).toEqual(['checkForUpdate', 'installUpdate', 'restart']);
    expect(shell.calls[0].args).toEqual([15000]);
  });

  it('reports no percentage when the size is unknown', async () => {
    const { reports, done } = await install([
      { event: 'Started', data: {} },
      { event: 'Progress', data: { chunkLength: 10 } },
      { event: 'Progress', data: { chunkLength: 10 } },
      { event: 'Finished' },
    ]);
    await done;
    expect(reports).toEqual([null, null]);
  });

  it('fails with the text of a failed install and does not restart', async () => {
    const { shell, done } = await install([], { installUpdate: 'The signature does not verify.' });
    await expect(done).rejects.toBe('The signature does not verify.');
    expect(shell.calls.map((call) => call.service)).not.toContain('restart');
  });

  it('fails when the restart fails', async () => {
    const { done } = await install([{ event: 'Finished' }], { restart: 'The program\u2019s own path is not known' });
    await expect(done).rejects.toBe('The program\u2019s own path is not known');
  });
});

describe('updateCheckOnStart', () => {
  it.each([
    [{}, true],
    [{ update_check_on_start: '1' }, true],
    [{ update_check_on_start: '' }, true],
    [{ update_check_on_start: '0' }, false],
  ])('%j → %s', (settings, expected) => {
    expect(updateCheckOnStart(settings)).toBe(expected);
  });
});
