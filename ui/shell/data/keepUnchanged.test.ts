import { describe, expect, it } from 'vitest';
import { activityFromRow } from '../../engine/activities/activity';
import { makeRow } from '../../engine/activities/activityFixtures';
import { makeBlock, makePlan } from '../../engine/plan/fixtures';
import { makeHealthDay } from '../../engine/recovery/healthFixtures';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { AppData } from './appData';
import { keepUnchanged } from './keepUnchanged';

const run = (id: string, fields = {}) => activityFromRow(makeRow({ id, ...fields }));

function data(fields: Partial<AppData> = {}): AppData {
  return {
    activities: [run('a', { hr_zones_s: [60, 120] }), run('b'), run('c')],
    settings: { onboarded: '1', hr_max: '188' },
    plan: makePlan({ blocks: [makeBlock()] }),
    weekEdits: new Map([['2026-03-02', { weekStart: '2026-03-02', sessions: {}, added: [] }]]),
    tests: [{ id: 't1', date: '2026-03-03', distanceM: 7000, durationS: 1800 }],
    ignored: new Set(['rule:x']),
    health: [makeHealthDay('2026-03-01', { restingHr: 48 })],
    storedMetrics: new Map([['a', { distanceM: 10_000 } as unknown as ActivityMetrics]]),
    ...fields,
  };
}

describe('keepUnchanged', () => {
  it('keeps every value of a reload that read back the same data', () => {
    const shown = data();
    const kept = keepUnchanged(shown, data());
    for (const key of Object.keys(shown) as Array<keyof AppData>) expect(kept[key], key).toBe(shown[key]);
  });

  it('replaces only the values that changed', () => {
    const shown = data();
    const loaded = data({ settings: { onboarded: '1', hr_max: '190' }, ignored: new Set() });
    const kept = keepUnchanged(shown, loaded);
    expect(kept.settings).toBe(loaded.settings);
    expect(kept.ignored).toBe(loaded.ignored);
    expect(kept.plan).toBe(shown.plan);
    expect(kept.activities).toBe(shown.activities);
  });
});
