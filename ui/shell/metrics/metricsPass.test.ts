import { describe, expect, it } from 'vitest';
import { addDays } from '../../engine/dates/dates';
import { steadyRunFit } from '../../engine/files/fixtures/fitBuilder';
import { runOn } from '../../engine/hr/hrFixtures';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { ActivityMetricsState } from '../../engine/viewInputs';
import { type MetricsCommands, type PassControl, runMetricsPass } from './metricsPass';

const today = '2026-03-02';
const runFile = steadyRunFit(300);
const runs = (count: number) => Array.from({ length: count }, (_, i) => runOn(addDays(today, -i)));

/** Commands over files for every id; `onSave` runs inside each save, before it answers. */
function fakeCommands(ids: string[], onSave: (id: string) => void = () => {}) {
  const log: string[] = [];
  const commands: MetricsCommands = {
    listActivityMetrics: async () => [],
    listActivityFileIds: async () => {
      log.push('list');
      return ids;
    },
    readActivityFile: async (id) => {
      log.push(`read ${id}`);
      return runFile;
    },
    saveActivityMetrics: async (id) => {
      log.push(`save ${id}`);
      onSave(id);
    },
  };
  return { commands, log };
}

/** The JSON a pass saves for the run. */
async function measuredJson(commands: MetricsCommands, id: string): Promise<string | undefined> {
  let saved: string | undefined;
  const save = commands.saveActivityMetrics;
  commands.saveActivityMetrics = async (runId, version, json) => {
    saved = json;
    await save(runId, version, json);
  };
  await runMetricsPass(commands, { activities: runs(4).filter((run) => run.id === id), today, windowDays: 190 }, { cancelled: false }, () => {});
  commands.saveActivityMetrics = save;
  return saved;
}

async function pass(commands: MetricsCommands, count: number, control: PassControl = { cancelled: false }) {
  const published: ActivityMetricsState[] = [];
  await runMetricsPass(commands, { activities: runs(count), today, windowDays: 190 }, control, (s) => published.push(s));
  return published.map((s) => [s.pending, s.metrics.size]);
}

describe('runMetricsPass', () => {
  it('publishes at the start, every ten runs and after the last', async () => {
    const ids = runs(23).map((a) => a.id);
    expect(await pass(fakeCommands(ids).commands, 23)).toEqual([[23, 0], [13, 10], [3, 20], [0, 23]]);
  });

  it('hands out a new map each time', async () => {
    const published: ActivityMetricsState[] = [];
    const { commands } = fakeCommands(runs(10).map((a) => a.id));
    await runMetricsPass(commands, { activities: runs(10), today, windowDays: 190 }, { cancelled: false }, (s) => published.push(s));
    expect(published[0].metrics).not.toBe(published[1].metrics);
    expect(published[0].metrics.size).toBe(0);
  });

  it.each([
    ['while the lists load', 'list', ['list'], []],
    ['during its first run', 'save 0', ['list', 'read 0', 'save 0'], [[3, 0]]],
    ['during its last run', 'save 2', ['list', 'read 0', 'save 0', 'read 1', 'save 1', 'read 2', 'save 2'], [[3, 0]]],
  ])('cancelled %s, it finishes that step and stops without publishing again', async (_, at, steps, publishes) => {
    const ids = runs(3).map((a) => a.id);
    const control = { cancelled: false };
    const { commands, log } = fakeCommands(ids, (id) => {
      if (at === `save ${ids.indexOf(id)}`) control.cancelled = true;
    });
    if (at === 'list') {
      commands.listActivityFileIds = async () => {
        control.cancelled = true;
        log.push('list');
        return ids;
      };
    }
    expect(await pass(commands, 3, control)).toEqual(publishes);
    expect(log).toEqual(steps.map((step) => step.replace(/\d$/, (i) => ids[Number(i)])));
  });

  it('starts no further run when cancelled during the wait between runs', async () => {
    const ids = runs(3).map((a) => a.id);
    const control = { cancelled: false };
    // Queued before the pass's own zero-delay wait, so it lands inside it.
    const { commands, log } = fakeCommands(ids, () => void setTimeout(() => (control.cancelled = true), 0));
    expect(await pass(commands, 3, control)).toEqual([[3, 0]]);
    expect(log).toEqual(['list', `read ${ids[0]}`, `save ${ids[0]}`]);
  });

  it('takes the metrics read with the activities instead of reading them again', async () => {
    const [measured, fresh] = runs(2);
    const { commands, log } = fakeCommands([measured.id, fresh.id]);
    commands.listActivityMetrics = async () => {
      throw 'read again';
    };
    const stored = new Map([[measured.id, { distanceM: 5000 } as unknown as ActivityMetrics]]);
    const published: ActivityMetricsState[] = [];
    await runMetricsPass(commands, { activities: [measured, fresh], today, windowDays: 190, stored }, { cancelled: false }, (s) =>
      published.push(s),
    );
    expect(log).toEqual(['list', `read ${fresh.id}`, `save ${fresh.id}`]);
    expect(published.at(-1)?.metrics.get(measured.id)).toBe(stored.get(measured.id));
    expect(stored.size).toBe(1);
  });

  it('measures again a run whose stored row is not the record the views read', async () => {
    const [empty, text, spiked, sound] = runs(4);
    const { commands, log } = fakeCommands([empty.id, text.id, spiked.id, sound.id]);
    const good = (await measuredJson(commands, sound.id)) as string;
    commands.listActivityMetrics = async () => [
      { activityId: empty.id, version: 2, json: '{}' },
      { activityId: text.id, version: 2, json: '{"bestDistances":"x"}' },
      { activityId: spiked.id, version: 2, json: JSON.stringify({ ...JSON.parse(good), bestDurations: [{ durationS: 180, distanceM: 5000, avgHr: null }] }) },
      { activityId: sound.id, version: 2, json: good },
    ];
    log.length = 0;
    await pass(commands, 4);
    expect(log).toEqual(['list', ...[empty, text, spiked].flatMap((run) => [`read ${run.id}`, `save ${run.id}`])]);
  });

  it('publishes nothing when a list fails', async () => {
    const { commands } = fakeCommands([]);
    commands.listActivityMetrics = async () => {
      throw 'database is locked';
    };
    expect(await pass(commands, 3)).toEqual([]);
  });
});
