import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { GoalTarget } from '../../engine/season/goalTargets';
import { racePacePlan } from '../../engine/shape/predictions';
import { ShapeCard } from './ShapeCard';
import { formatPaceMinSec, formatTimeNoSeconds, goalDelta, goalGapWords, goalPaceSentence } from './shapeTexts';
import { reference, trainingHistory } from './standingFixtures';
import { TrainingProfileCard } from './TrainingProfileCard';
import { goalNeeds } from '../../engine/shape/predictions';

const asOf = '2026-03-10';

describe('shape texts', () => {
  it.each([
    [10829, 10800, 'on goal', true],
    [10831, 10800, '1 min over goal', false],
    [10771, 10800, 'on goal', true],
    [10769, 10800, '1 min under goal', true],
    [11100, 10800, '5 min over goal', false],
  ])('goalDelta(%s, %s) reads %s', (predicted, goal, text, good) => {
    expect(goalDelta(predicted, goal)).toEqual({ text, good });
  });

  it('gives no goal delta without a goal', () => {
    expect(goalDelta(10800, null)).toBeNull();
  });

  it.each([
    [299.6, '5:00'],
    [299.4, '4:59'],
    [255.5, '4:16'],
  ])('pace %s s/km is written %s', (pace, text) => {
    expect(formatPaceMinSec(pace)).toBe(text);
  });

  it.each([
    [11080, '3:05'],
    [11070, '3:05'],
    [11069, '3:04'],
    [10799, '3:00'],
  ])('%s s without seconds is %s', (seconds, text) => {
    expect(formatTimeNoSeconds(seconds)).toBe(text);
  });

  it.each([
    [11080, 10800, '5 min to find'],
    [10790, 10800, 'on track'],
    // 20 s slower reads as "0 min": on track, as the glance strip says.
    [10820, 10800, 'on track'],
    // "about 3:27 · goal 3:27": the times as written are equal, so there is nothing to find.
    [12449, 12391, 'on track'],
    // "about 3:28 · goal 3:27", though only 2 s apart.
    [12451, 12449, '1 min to find'],
  ])('a middle estimate of %s against %s reads %s', (middle, goal, text) => {
    expect(goalGapWords(middle, goal)).toBe(text);
  });

  it.each([
    ['3 s/km faster, inside the speed limit', 10_800 + 3 * 42.195, 10_600, 10_800, ' Goal pace 4:16/km is 3 s/km faster than your training supports, but within your speed limit: possible on a great day, risky from the gun.'],
    ['faster than the speed limit', 10_800 + 3 * 42.195, 10_900, 10_800, ' Goal pace 4:16/km is 3 s/km faster than your training supports and beyond your speed limit.'],
    ['1 s/km faster counts as within', 10_800 + 42.195, 10_600, 10_800, ' Goal pace 4:16/km is within what your training supports.'],
  ])('goal pace %s', (_, head, ceiling, goal, sentence) => {
    expect(goalPaceSentence(racePacePlan(head, ceiling, 11_400, goal))).toBe(sentence);
  });
});

describe('ShapeCard', () => {
  const activities = trainingHistory(asOf, 200);
  const input = { activities, tests: [], races: [], reference, hrMax: 190, manualFactor: null, asOf, blocks: [] };

  it('writes the range, the likely time and the goal gap, and the three models', () => {
    const goal: GoalTarget = { label: 'Spring Marathon', targetTimeS: 3 * 3600, raceName: 'Spring Marathon', date: '2026-04-26', distanceM: 42_195 };
    const { container } = render(<ShapeCard {...input} goal={goal} />);
    const insight = container.querySelector('.shape-card > .chart-insight')?.textContent ?? '';
    expect(insight).toMatch(/^\d:\d\d–\d:\d\d, most likely about \d:\d\d · goal 3:00 for “Spring Marathon”: (on track|\d+ min to find)$/);
    expect(screen.getByText('How the estimate is built: three models')).toBeTruthy();
    expect([...container.querySelectorAll('.shape-models .tile-label')].map((t) => t.textContent)).toEqual(['From volume and pace', 'From your speed', 'From your endurance']);
    expect(screen.getByRole('img', { name: /^Paces: ceiling \d:\d\d, target \d:\d\d, cautious \d:\d\d per km$/ })).toBeTruthy();
    expect(screen.getByText(/^Goal level$/)).toBeTruthy();
    expect(screen.getByText('Activity data: Garmin Connect')).toBeTruthy();
  });

  it('says so when there is no run with heart rate in the last 30 days', () => {
    render(<ShapeCard {...input} activities={trainingHistory('2025-12-01', 60)} goal={null} />);
    expect(screen.getByText('Shape')).toBeTruthy();
    expect(screen.getByText('No runs with heart rate in the last 30 days.')).toBeTruthy();
  });
});

describe('TrainingProfileCard', () => {
  it('asks for a goal without one', () => {
    render(<TrainingProfileCard activities={[]} metrics={new Map()} pending={0} goal={null} goalLabel="" goalTimeS={null} asOf={asOf} blocks={[]} />);
    expect(screen.getByText('Add a goal (Macro plan → Goals) to compare your training with it.')).toBeTruthy();
  });

  it('names the limiter among the goal’s key areas and counts runs without a file', () => {
    const activities = trainingHistory(asOf, 120);
    const { container } = render(
      <TrainingProfileCard activities={activities} metrics={new Map()} pending={3} goal={goalNeeds(3 * 3600)} goalLabel="Sub 3" goalTimeS={3 * 3600} asOf={asOf} blocks={[]} />,
    );
    expect(screen.getByText('Training profile vs “Sub 3” (3:00:00)')).toBeTruthy();
    expect(container.querySelector('.profile-card .chart-insight')?.textContent).toMatch(/^Weakest area: endurance \(volume\), at \d+ % of goal level$/);
    expect(screen.getByText(/· analysing 3 more activity files…$/)).toBeTruthy();
    expect(screen.getByRole('img', { name: 'Speed: no data' })).toBeTruthy();
    expect(container.querySelectorAll('.tag-limiter').length).toBe(1);
    expect(container.querySelector('.profile-card > p.muted')?.textContent).toMatch(/^0 runs analysed, \d+ without an activity file\. 100 % = what “Sub 3” needs\.$/);
  });
});
