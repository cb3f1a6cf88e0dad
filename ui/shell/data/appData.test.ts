import { afterEach, describe, expect, it, vi } from 'vitest';
import { activityFromRow } from '../../engine/activities/activity';
import { makeRow } from '../../engine/activities/activityFixtures';
import { fillHrEfforts, rescaleGarminLoads } from '../../engine/activities/effort';
import { maxHrSetting, restingHeartRate } from '../../engine/activities/heartRateRange';
import { createCommands } from '../../engine/commands/commands';
import { makeHealthDay } from '../../engine/recovery/healthFixtures';
import type { ActivityRow } from '../../engine/types';
import { invoke } from '../../platform/ipc';
import { pageSlicing, type Slicing } from '../../platform/slicedWork';
import { installFakeCore } from '../../testing/fakeCore';
import { loadAppData } from './appData';

const today = '2026-03-02';
const settings = { onboarded: '1', hr_max: '186' };
const health = [makeHealthDay('2026-03-01', { restingHr: 48 })];

/** Years of varied rows: Strava efforts that calibrate, Garmin loads to rescale, heart rates to fill in. */
function manyRows(count: number): (ActivityRow | null)[] {
  const rows: (ActivityRow | null)[] = Array.from({ length: count }, (_, index) => {
    const day = new Date(Date.UTC(2000, 0, 1) + index * 3_600_000 * 3).toISOString().slice(0, 19);
    const sport = ['Run', 'Ride', 'Swim', 'Walk'][index % 4];
    const kind = index % 3;
    return makeRow({
      id: `strava:${index}`,
      start_local: day,
      sport_type: sport,
      moving_time_s: 1800 + (index % 50) * 60,
      relative_effort: kind === 0 ? 20 + (index % 40) : null,
      training_load: kind !== 2 ? 50 + (index % 90) : undefined,
      avg_hr: 120 + (index % 45),
    });
  });
  rows[7] = null;
  rows[11] = makeRow({ id: 'strava:bad', start_local: '9999-01-01T00:00:00' });
  return rows;
}

/** The core's answers, each given at once: the work after them is all the page's own. */
function answering(rows: (ActivityRow | null)[]) {
  const answers: Record<string, unknown> = {
    store_generation: 3,
    get_settings: settings,
    get_plan: { races: [], goals: [], blocks: [], commute: { kmPerWeek: 0, exceptions: {} } },
    list_week_edits: [],
    list_fitness_tests: [],
    list_ignored_findings: [],
    list_health: health,
    list_activities: rows,
    list_activity_metrics: [],
  };
  return createCommands(async (command) => answers[command] ?? null);
}

describe('loadAppData over 100,000 activities', () => {
  it('works in many short tasks, answers input queued meanwhile, and keeps exactly what the work in one go makes', async () => {
    const rows = manyRows(100_000);
    let parts = 0;
    let finished = false;
    // A clock that moves on a hundredth of a millisecond at every reading: about a thousand rows a part.
    let time = 0;
    const slicing: Slicing = {
      ...pageSlicing,
      now: () => (time += 0.01),
      yieldToPage: () => {
        parts += 1;
        return pageSlicing.yieldToPage();
      },
    };
    const load = loadAppData(answering(rows), today, slicing).finally(() => (finished = true));
    // As a key pressed during the load: a task queued behind the answers.
    const input = new Promise<{ finished: boolean; parts: number }>((resolve) => setTimeout(() => resolve({ finished, parts })));
    const { data, leftOut } = await load;

    const atInput = await input;
    expect(atInput.finished).toBe(false);
    expect(atInput.parts).toBeGreaterThan(0);
    expect(parts).toBeGreaterThan(100);
    const usable = rows.filter((row): row is ActivityRow => row !== null && row.id !== 'strava:bad');
    const range = { max: maxHrSetting(settings), rest: restingHeartRate(health) };
    expect(data.activities).toStrictEqual(fillHrEfforts(rescaleGarminLoads(usable.map(activityFromRow)), range));
    expect(leftOut).toEqual({ activity: 2 });
  });
});

describe('the legacy defaults', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('are stored with their marker or not at all, and a refused write leaves them to the next load', async () => {
    const early = { plan_seeded: '1', onboarded: '1' };
    const core = installFakeCore({ settings: { ...early } });
    core.fail('set_settings', 'disk full');
    await expect(loadAppData(createCommands(invoke), today)).rejects.toBe('disk full');
    expect(core.state.settings).toEqual(early);

    core.succeed('set_settings');
    const { data } = await loadAppData(createCommands(invoke), today);
    const defaults = { legacy_defaults_saved: '1', ref_distance: '5K', ref_time_s: '1148', ref_date: '2026-11-04', hr_max: '190' };
    expect(data.settings).toEqual({ ...early, ...defaults });
    expect(core.commands().filter((name) => name.startsWith('set_setting'))).toEqual(['set_settings', 'set_settings']);
  });
});
