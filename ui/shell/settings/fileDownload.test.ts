import { afterEach, describe, expect, it, vi } from 'vitest';
import type { FetchFilesSummary, FilesStatus } from '../../engine/commands/commandTypes';
import { commands } from '../../platform/commands';
import { installFakeCore } from '../../testing/fakeCore';
import { downloadActivityFiles } from './fileDownload';

afterEach(() => vi.unstubAllGlobals());

const batch = (fields: Partial<FetchFilesSummary>): FetchFilesSummary => ({
  downloaded: 25, remaining: 0, failed: [], unavailable: 0, rateLimited: false, ...fields,
});

/** A core that answers each fetch from `batches` in turn and counts the files it has. */
function coreWith(batches: FetchFilesSummary[], total = 52) {
  const core = installFakeCore();
  let have = 0;
  let next = 0;
  core.answerWith('garmin_fetch_files', () => {
    const answer = batches[next++];
    have += answer.downloaded;
    return answer;
  });
  core.answerWith('garmin_files_status', (): FilesStatus => ({ have, total, unavailable: 0 }));
  return core;
}

async function run(stopAfter = Infinity) {
  const shown: FilesStatus[] = [];
  const message = await downloadActivityFiles(commands, {
    today: () => '2026-03-02',
    onStatus: (status) => shown.push(status),
    stopRequested: () => shown.length >= stopAfter,
  });
  return { message, shown };
}

const fetches = (core: ReturnType<typeof installFakeCore>) => core.calls.filter((call) => call.command === 'garmin_fetch_files');

describe('downloadActivityFiles', () => {
  it('asks for batches of 25 until nothing is missing, showing the count after each', async () => {
    const core = coreWith([batch({ remaining: 27 }), batch({ remaining: 2 }), batch({ downloaded: 2 })]);
    const { message, shown } = await run();
    expect(fetches(core).map((call) => call.args)).toEqual(Array(3).fill({ today: '2026-03-02', max: 25 }));
    expect(shown.map((status) => status.have)).toEqual([25, 50, 52]);
    expect(message).toBe('');
    const order = core.commands().filter((name) => name.startsWith('garmin_'));
    expect(order).toEqual(['garmin_fetch_files', 'garmin_files_status', 'garmin_fetch_files', 'garmin_files_status', 'garmin_fetch_files', 'garmin_files_status']);
  });

  it.each([
    ['Garmin asks to slow down', [batch({ remaining: 27, rateLimited: true }), batch({ rateLimited: true })],
      'Garmin asked Paceloom to slow down. The download stopped; continue later.'],
    ['a batch brings nothing although files are missing', [batch({ downloaded: 0, remaining: 27 }), batch({})], ''],
  ])('stops after the first batch when %s', async (_, batches, text) => {
    const core = coreWith(batches);
    expect((await run()).message).toBe(text);
    expect(fetches(core)).toHaveLength(1);
  });

  it('goes on while a batch only marks files unavailable', async () => {
    const core = coreWith([batch({ downloaded: 0, unavailable: 3, remaining: 24 }), batch({ downloaded: 24 })]);
    await run();
    expect(fetches(core)).toHaveLength(2);
  });

  it('stops after the running batch when the user asks', async () => {
    const core = coreWith([batch({ remaining: 27 }), batch({ remaining: 2 }), batch({ downloaded: 2 })]);
    await run(1);
    expect(fetches(core)).toHaveLength(1);
  });

  it('sums up the failures of every batch, in place of the rate-limit message', async () => {
    coreWith([
      batch({ downloaded: 23, remaining: 27, failed: ['garmin:11: HTTP 404', 'garmin:12: HTTP 500'] }),
      batch({ downloaded: 24, remaining: 2, failed: ['garmin:13: HTTP 404'], rateLimited: true }),
    ]);
    expect((await run()).message).toBe('3 file(s) could not be downloaded (e.g. garmin:11: HTTP 404).');
  });

  it('counts a file that fails again in a later batch once', async () => {
    coreWith([
      batch({ downloaded: 12, remaining: 3, failed: ['garmin:11: HTTP 500', 'garmin:12: HTTP 500', 'garmin:13: not a FIT file'] }),
      batch({ downloaded: 0, remaining: 3, failed: ['garmin:11: HTTP 503', 'garmin:12: HTTP 500', 'garmin:13: not a FIT file'] }),
    ]);
    expect((await run()).message).toBe('3 file(s) could not be downloaded (e.g. garmin:11: HTTP 503).');
  });

  it('ends with the text of a failing command', async () => {
    const core = coreWith([batch({ remaining: 27 })]);
    core.fail('garmin_fetch_files', 'A Garmin sync is already running.');
    expect(await run()).toEqual({ message: 'A Garmin sync is already running.', shown: [] });
  });
});
