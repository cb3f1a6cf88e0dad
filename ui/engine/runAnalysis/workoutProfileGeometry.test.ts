import { describe, expect, it } from 'vitest';
import type { Workout } from '../types';
import { workoutTimeline } from '../workouts/workout';
import { workoutProfile, workoutProfileReadout } from './workoutProfileGeometry';

const vdot = 50;
const intervals: Workout = {
  steps: [
    { kind: 'warmup', zone: 'E', distanceM: 2000 },
    { kind: 'repeat', times: 3, steps: [{ kind: 'work', zone: 'I', distanceM: 1000 }, { kind: 'recovery', zone: 'jog', durationS: 90 }] },
    { kind: 'cooldown', zone: 'E', distanceM: 1000 },
  ],
};
const timeline = workoutTimeline(intervals, vdot);

describe('workoutProfile', () => {
  const profile = workoutProfile(timeline, 'time', 800, 200, 'var(--phase-specific)');

  it('draws a bar per step from the baseline, easy and jog steps in the context colour', () => {
    expect(profile.baseline).toBe(176);
    expect(profile.bars.map((bar) => bar.color)).toEqual([
      'var(--context)', 'var(--phase-specific)', 'var(--context)', 'var(--phase-specific)', 'var(--context)',
      'var(--phase-specific)', 'var(--context)', 'var(--context)',
    ]);
    expect(profile.bars[0].x).toBe(12);
    // One pixel between bars.
    expect(profile.bars[0].x + profile.bars[0].width + 1).toBeCloseTo(profile.bars[1].x, 9);
  });

  it('draws faster steps taller, each band from its slow to its fast pace', () => {
    const [warmup, work, jog] = profile.bars;
    expect(work.bandTop).toBeLessThan(warmup.bandTop);
    expect(warmup.barTop).toBeLessThan(jog.barTop);
    for (const bar of profile.bars) {
      expect(bar.bandTop).toBeGreaterThanOrEqual(40);
      expect(bar.barTop).toBeLessThan(176);
      expect(bar.bandHeight).toBeGreaterThanOrEqual(1);
    }
  });

  it('labels the longest easy step and the first round of a repeat, never jogs or later rounds', () => {
    expect(profile.bars.map((bar) => bar.label?.lines ?? null)).toEqual([
      ['Easy', '5:14–5:47/km'], ['3× 1.0 km', 'I 3:55/km'], null, null, null, null, null, null,
    ]);
    expect(profile.bars[1].label).toMatchObject({ anchor: 'start', y: profile.bars[1].bandTop - 20 });
  });

  it('right-aligns a label that would start within 120 px of the right edge', () => {
    const tempo: Workout = { steps: [{ kind: 'warmup', zone: 'E', distanceM: 3000 }, { kind: 'work', zone: 'T', distanceM: 1000 }] };
    const [, last] = workoutProfile(workoutTimeline(tempo, vdot), 'distance', 400, 200, 'var(--phase-specific)').bars;
    expect(last.label).toMatchObject({ anchor: 'end', x: last.x + last.width, lines: ['1.0 km', 'T 4:13/km'] });
  });

  it('marks the axis in minutes or km', () => {
    expect(profile.ticks.at(-1)?.text).toMatch(/′$/);
    const byDistance = workoutProfile(timeline, 'distance', 800, 200, 'x');
    expect(byDistance.ticks.map((tick) => tick.text)).toEqual(['0 km', '1 km', '2 km', '3 km', '4 km', '5 km', '6 km']);
  });

  it('is empty without segments', () => {
    expect(workoutProfile([], 'time', 800, 200, 'x')).toEqual({ baseline: 176, bars: [], ticks: [] });
  });
});

describe('hill steps, run by effort', () => {
  const hills: Workout = {
    steps: [
      { kind: 'warmup', zone: 'E', distanceM: 3000 },
      { kind: 'repeat', times: 6, steps: [{ kind: 'work', zone: 'hill', durationS: 60 }, { kind: 'recovery', zone: 'jog', durationS: 120 }] },
    ],
  };
  const hillTimeline = workoutTimeline(hills, vdot);
  const hill = workoutProfile(hillTimeline, 'time', 800, 200, 'var(--phase-base)').bars[1];

  it('draw no pace band and say "by effort" where other steps name a pace', () => {
    expect(hill.bandHeight).toBe(0);
    expect(hill.label?.lines[1]).toBe('Hill by effort');
    expect(hill.label?.y).toBe(hill.barTop - 20);
  });

  it('read "by effort" in the readout, with no heart-rate guide', () => {
    expect(workoutProfileReadout(hillTimeline[1], 160).rows.slice(0, 2)).toEqual([
      { label: 'Uphill (by effort)', value: 'by effort' },
      { label: 'Distance', value: expect.any(String) },
    ]);
  });
});

describe('workoutProfileReadout', () => {
  it('names the step, its round, zone and pace, heart-rate guide, amount and start', () => {
    expect(workoutProfileReadout(timeline[3], 160)).toEqual({
      title: 'Work · round 2 of 3',
      rows: [
        { label: 'Interval', value: '3:55/km' },
        { label: 'Heart rate', value: 'by pace' },
        { label: 'Distance', value: '1.0 km' },
        { label: 'Time', value: '3′55″' },
        { label: 'Starts at', value: expect.stringMatching(/^\d+:\d\d · 3\.[0-9] km$/), muted: true },
      ],
    });
  });

  it('has no heart-rate row without a threshold heart rate', () => {
    expect(workoutProfileReadout(timeline[0]).rows.map((row) => row.label)).toEqual(['Easy', 'Distance', 'Time', 'Starts at']);
  });
});
