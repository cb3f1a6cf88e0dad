import { describe, expect, it } from 'vitest';
import { makeActivity } from '../activities/activityFixtures';
import type { ActivityMetrics } from '../metrics/activityMetrics';
import { vdotFromPerformance } from '../paces/paces';
import { fastEfforts } from './fastEfforts';

const metrics = (fields: Partial<ActivityMetrics>) => ({ bestDistances: [], bestDurations: [], ...fields }) as ActivityMetrics;

describe('fastEfforts', () => {
  const activities = [
    makeActivity({ id: 'a', startLocal: '2026-03-01T08:00:00' }),
    makeActivity({ id: 'b', startLocal: '2026-02-10T08:00:00' }),
    makeActivity({ id: 'old', startLocal: '2025-12-03T08:00:00' }),
    makeActivity({ id: 'ride', sport: 'ride', startLocal: '2026-03-01T08:00:00' }),
  ];
  const byId = new Map([
    ['a', metrics({ bestDistances: [{ distanceM: 1000, timeS: 215 }, { distanceM: 5000, timeS: 1230 }] })],
    ['b', metrics({ bestDistances: [{ distanceM: 3000, timeS: 690 }], bestDurations: [{ durationS: 720, distanceM: 3200, avgHr: null }, { durationS: 1200, distanceM: 5500, avgHr: null }] })],
    ['old', metrics({ bestDistances: [{ distanceM: 1000, timeS: 150 }] })],
    ['ride', metrics({ bestDistances: [{ distanceM: 1000, timeS: 60 }] })],
  ]);

  it('takes the best VO2max and speed efforts of the runs of the window against the goal VDOT', () => {
    const goal = 50;
    const result = fastEfforts(activities, byId, '2026-03-04', 91, goal);
    const best12 = vdotFromPerformance(3200, 720);
    expect(best12).toBeGreaterThan(vdotFromPerformance(3000, 690));
    expect(result.vo2max).toEqual({ quality: 'vo2max', pct: Math.round((best12 / goal) * 1000) / 10, shown: `VDOT ${best12.toFixed(1)} · best 12′`, date: '2026-02-10' });
    expect(result.speed.shown).toBe(`VDOT ${vdotFromPerformance(1000, 215).toFixed(1)} · best 1 km`);
  });

  it('leaves out an effort no athlete runs, kept in a row from before such efforts were left out', () => {
    const spiked = new Map([...byId, ['a', metrics({ bestDistances: [{ distanceM: 1000, timeS: 0.2 }, { distanceM: 5000, timeS: 1 }], bestDurations: [{ durationS: 720, distanceM: 9000, avgHr: null }] })]]);
    const result = fastEfforts(activities, spiked, '2026-03-04', 91, 50);
    expect(result.speed.shown).toBe('no fast efforts with a file');
    expect(result.vo2max).toMatchObject({ shown: `VDOT ${vdotFromPerformance(3200, 720).toFixed(1)} · best 12′`, date: '2026-02-10' });
  });

  it('says so when there is nothing fast with a file', () => {
    expect(fastEfforts(activities, new Map(), '2026-03-04', 91, 50).speed).toEqual({ quality: 'speed', pct: null, shown: 'no fast efforts with a file', date: null });
  });
});
