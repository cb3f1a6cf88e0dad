import { describe, expect, it } from 'vitest';
import { computeActivityMetrics } from './activityMetrics';
import { parsedRun, runRecords } from './fixtures';
import { storedMetricsOrNull } from './storedMetrics';

const sound = computeActivityMetrics(parsedRun(runRecords([{ seconds: 1900, speed: 3, hr: 150 }])));
const json = (changes: Record<string, unknown>) => JSON.stringify({ ...sound, ...changes });

describe('storedMetricsOrNull', () => {
  it('reads back what the page stores', () => {
    expect(sound.bestDistances.length).toBeGreaterThan(0);
    expect(sound.best30).not.toBeNull();
    expect(storedMetricsOrNull(JSON.stringify(sound))).toEqual(sound);
  });

  it.each([
    ['not JSON', '{"bestDistances":'],
    ['JSON of another kind', '[1, 2]'],
    ['null', 'null'],
    ['an empty record', '{}'],
    ['best distances as a text', '{"bestDistances":"x"}'],
    ['best distances as a text beside sound members', json({ bestDistances: 'x' })],
    ['a best distance without its time', json({ bestDistances: [{ distanceM: 1000 }] })],
    ['a best distance that is not a record', json({ bestDistances: [5] })],
    ['a best duration with a text distance', json({ bestDurations: [{ durationS: 180, distanceM: '700', avgHr: null }] })],
    ['a missing duration', json({ durationS: undefined })],
    ['steady as a number', json({ steady: 1 })],
    ['a decoupling text', json({ decouplingPct: '3.1' })],
    ['a histogram without bins', json({ hrHist: { from: 120 } })],
    ['a histogram bin that is a text', json({ hrHist: { from: 120, s: [1, 'x'] } })],
    ['a best 30 minutes without its distance', json({ best30: { startS: 0, hrLast20: null } })],
    ['5 km in 1 s, stored before such efforts were left out', json({ bestDistances: [{ distanceM: 5000, timeS: 1 }] })],
    ['1 km in 0.2 s', json({ bestDistances: [{ distanceM: 1000, timeS: 0.2 }] })],
    ['5 km in 180 s', json({ bestDurations: [{ durationS: 180, distanceM: 5000, avgHr: null }] })],
    ['16 km in 30 minutes', json({ best30: { startS: 0, distanceM: 16_000, hrLast20: null } })],
  ])('treats %s as missing', (_, text) => {
    expect(storedMetricsOrNull(text)).toBeNull();
  });
});
