import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { PacePoint } from '../../../engine/runAnalysis/trace';
import { workoutTimeline } from '../../../engine/workouts/workout';
import { RunChart } from './RunChart';
import { WorkoutProfileChart } from './WorkoutProfileChart';

const pt = (km: number, pace: number | null, hr: number | null = null): PacePoint => ({ km, t: km * 300, pace, hr });
const lines = (container: HTMLElement) => container.querySelectorAll('path.trace-line');

describe('RunChart', () => {
  it.each([
    ['no points', []],
    ['one point', [pt(0, null, 140)]],
  ])('draws nothing for %s', (_name, trace) => {
    const { container } = render(<RunChart trace={trace} />);
    expect(container.innerHTML).toBe('');
  });

  it('draws the heart-rate panel and its line only when a point has a heart rate', () => {
    const without = render(<RunChart trace={[pt(0, null), pt(1, 300), pt(2, 310)]} />);
    expect(lines(without.container)).toHaveLength(1);
    expect(without.container.querySelector('svg')?.getAttribute('height')).toBe(String(8 + 120 + 22));
    expect(screen.queryByText(/heart rate/)).toBeNull();
    without.unmount();

    const withHr = render(<RunChart trace={[pt(0, null), pt(1, 300, 150), pt(2, 310, 152)]} />);
    expect(lines(withHr.container)).toHaveLength(2);
    expect(withHr.container.querySelector('svg')?.getAttribute('height')).toBe(String(8 + 120 + 18 + 120 + 22));
    expect(screen.getByText(/heart rate/)).toBeTruthy();
  });

  it('reads out the point nearest the pointer and clears it on leaving', () => {
    const { container } = render(<RunChart trace={[pt(0, null, 140), pt(1, 300, null), pt(2, 310, 152)]} />);
    const svg = screen.getByRole('img', { name: 'Pace and heart rate over distance' });
    // jsdom lays nothing out: the drawing's left edge is 0, so x is the pointer's clientX.
    fireEvent.pointerMove(svg, { clientX: 44 + 372 + 10 });
    expect(container.querySelector('.tooltip')?.textContent).toBe('1.00 km · 5:00Pace5:00/kmHeart rate– bpm');
    fireEvent.pointerLeave(svg);
    expect(container.querySelector('.tooltip')).toBeNull();
  });
});

describe('WorkoutProfileChart', () => {
  const intervals = workoutTimeline(
    {
      steps: [
        { kind: 'warmup', zone: 'E', durationS: 900 },
        { kind: 'repeat', times: 5, steps: [{ kind: 'work', zone: 'I', distanceM: 1000 }, { kind: 'recovery', zone: 'jog', durationS: 120 }] },
        { kind: 'cooldown', zone: 'E', durationS: 600 },
      ],
    },
    50,
  );

  it('draws nothing without segments', () => {
    const { container } = render(<WorkoutProfileChart segments={[]} color="var(--phase-base)" />);
    expect(container.innerHTML).toBe('');
  });

  it('draws a bar per step, labels the key paces and switches the axis to distance', () => {
    const { container } = render(<WorkoutProfileChart segments={intervals} color="var(--phase-base)" />);
    expect(container.querySelectorAll('svg > g')).toHaveLength(12);
    expect([...container.querySelectorAll('.bar-label')].map((label) => label.textContent)).toEqual([
      expect.stringMatching(/^Easy\d:\d\d–\d:\d\d\/km$/),
      expect.stringMatching(/^5× 1\.0 kmI \d:\d\d\/km$/),
    ]);
    expect(screen.getByRole('group', { name: 'Horizontal axis' })).toBeTruthy();
    expect(container.querySelector('.tick-label')?.textContent).toMatch(/′$/);
    fireEvent.click(screen.getByRole('button', { name: 'Distance' }));
    expect(container.querySelector('.tick-label')?.textContent).toMatch(/ km$/);
  });

  it('dims the other steps and reads out the hovered one, with the heart-rate guide when a threshold is known', () => {
    const { container } = render(<WorkoutProfileChart segments={intervals} color="var(--phase-base)" lthr={170} />);
    fireEvent.pointerEnter(container.querySelectorAll('svg > g')[3]);
    expect(container.querySelector('.tooltip-title')?.textContent).toBe('Work · round 2 of 5');
    expect(container.querySelector('.tooltip')?.textContent).toContain('Heart rate');
    const opacities = [...container.querySelectorAll('svg > g')].map((g) => g.getAttribute('opacity'));
    expect(opacities.filter((o) => o === '0.55')).toHaveLength(11);
  });
});
