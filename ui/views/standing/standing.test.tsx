import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { makeActivity } from '../../engine/activities/activityFixtures';
import type { Block } from '../../engine/types';
import type { GoalTarget } from '../../engine/season/goalTargets';
import { MethodsProvider } from '../../methods/MethodsProvider';
import { healthDays } from './healthFixtures';
import { loadView, showsCycling } from './loadSection';
import { formFormulaValues, formLabel, loadSummary, shownFormLabel } from './loadSummary';
import { reference, trainingHistory } from './standingFixtures';
import { StandingView, type StandingViewProps } from './StandingView';

const asOf = '2026-03-10';

describe('formLabel', () => {
  it.each([
    [5.0, 'Neutral', 'neutral'],
    [5.1, 'Fresh', 'good'],
    [-10, 'Neutral', 'neutral'],
    [-10.5, 'Productive load', 'warning'],
    [-30, 'Productive load', 'warning'],
    [-30.2, 'High fatigue', 'critical'],
  ])('%s is %s', (form, label, tone) => {
    expect(formLabel(form)).toEqual({ label, tone });
  });

  it.each([
    [-10.4, 'Neutral'],
    [-10.5, 'Neutral'],
    [-10.6, 'Productive load'],
    [5.4, 'Neutral'],
    [5.5, 'Fresh'],
  ])('a form of %s, written whole, is labelled %s', (form, label) => {
    expect(shownFormLabel(form).label).toBe(label);
  });
});

describe('formFormulaValues', () => {
  it.each([
    // Rounded whole on their own these read "141 − 112 = 30".
    ['each rounding up or down on its own', { ctl: 141.44, atl: 111.56 }, { ctl: '141.4', atl: '111.6', tsb: '29.8' }],
    ['a form below zero', { ctl: 40.04, atl: 52.96 }, { ctl: '40.0', atl: '53.0', tsb: '−13.0' }],
    ['tenths on a half', { ctl: 60.25, atl: 60.05 }, { ctl: '60.3', atl: '60.1', tsb: '0.2' }],
    ['a form that reads as nothing has no sign', { ctl: 50.04, atl: 49.96 }, { ctl: '50.0', atl: '50.0', tsb: '0.0' }],
  ])('%s: the shown numbers add up', (_, formFrom, values) => {
    expect(formFormulaValues(formFrom)).toEqual(values);
  });
});

describe('loadSummary', () => {
  it('gives nothing without activities', () => {
    expect(loadSummary([], asOf)).toBeNull();
  });

  it('with only this week has zero averages and no peak week, and compares with its first point', () => {
    const summary = loadSummary([makeActivity({ startLocal: '2026-03-09T07:00:00' })], asOf)!;
    expect(summary.avg4w).toEqual({ runKm: 0, rideKm: 0, hours: 0 });
    expect(summary.peakRunWeek).toBeNull();
    expect(summary.series.map((p) => p.date)).toEqual(['2026-03-09', '2026-03-10']);
    expect(summary.ctl6wAgo).toBe(summary.series[0].ctl);
    expect(summary.weeks.map((w) => w.weekStart)).toEqual(['2026-03-09']);
  });

  it('stands at zero today when every activity is dated after it', () => {
    const summary = loadSummary([makeActivity({ startLocal: '2026-03-20T07:00:00' })], asOf)!;
    expect(summary.series.map((p) => [p.date, p.ctl, p.atl])).toEqual([[asOf, 0, 0]]);
    expect(summary.weeks.map((w) => [w.weekStart, w.runKm])).toEqual([['2026-03-09', 0]]);
    expect(summary.peakRunWeek).toBeNull();
  });

  it("works today's form out from the fitness and fatigue before today", () => {
    const firstToday = loadSummary([makeActivity({ startLocal: `${asOf}T07:00:00` })], asOf)!;
    expect(firstToday.formFrom).toEqual({ ctl: 0, atl: 0 });
    expect(firstToday.today.tsb).toBe(0);
    const summary = loadSummary([makeActivity({ startLocal: '2026-03-09T07:00:00' })], asOf)!;
    const [yesterday] = summary.series;
    expect(summary.formFrom).toEqual({ ctl: yesterday.ctl, atl: yesterday.atl });
    expect(summary.today.tsb).toBe(yesterday.ctl - yesterday.atl);
  });

  it('averages the last four completed weeks and finds the biggest of the last sixteen', () => {
    const summary = loadSummary(trainingHistory(asOf, 200), asOf)!;
    const completed = summary.weeks.filter((w) => w.weekStart < '2026-03-09');
    expect(summary.avg4w.runKm).toBeCloseTo(completed.slice(-4).reduce((s, w) => s + w.runKm, 0) / 4);
    expect(summary.peakRunWeek?.runKm).toBe(Math.max(...completed.slice(-16).map((w) => w.runKm)));
    expect(summary.ctl6wAgo).toBe(summary.series[summary.series.length - 43].ctl);
  });
});

describe('load section range', () => {
  const summary = loadSummary(trainingHistory(asOf, 200), asOf)!;
  it('shows all 200 days daily over 12M and their weekly averages over 3Y', () => {
    const year = loadView(summary, '12M');
    expect(year.dates.length).toBe(200);
    expect(year.tableWeeks.length).toBe(Math.ceil(200 / 7));
    expect(year.tableWeeks[0].weekStart).toBe('2026-03-09');
    const three = loadView(summary, '3Y');
    expect(three.linePeriod).toBe('week');
    expect(three.dates[0]).toBe('2025-08-18');
    expect(three.fitness[1]).toBeCloseTo(summary.series.slice(2, 9).reduce((s, p) => s + p.ctl, 0) / 7);
    expect(three.barPeriod).toBe('month');
  });

  it('shows cycling for a ride block even without rides', () => {
    const rideBlock = { lane: 'ride' } as Block;
    expect(showsCycling(trainingHistory(asOf, 60, false), [], asOf)).toBe(false);
    expect(showsCycling(trainingHistory(asOf, 60, false), [rideBlock], asOf)).toBe(true);
  });
});

describe('StandingView', () => {
  const activities = trainingHistory(asOf, 400);
  const base: StandingViewProps = {
    metrics: { metrics: new Map(), pending: 0 },
    activities,
    settings: { hr_max: '190' },
    asOf,
    health: healthDays(asOf, 120, (i) => ({ restingHr: 46 + (i % 4) })),
    tests: [],
    races: [],
    blocks: [],
    reference,
    goal: null,
    marathonGoal: null,
    nextKey: null,
    onOpenWeek: () => {},
    fitnessSlot: <div>fitness slot</div>,
  };

  it('without a reference result shows no glance strip and no marathon estimate, but readiness', async () => {
    const { container } = render(<StandingView {...base} reference={null} />);
    expect(screen.queryByRole('region', { name: 'At a glance' })).toBeNull();
    expect(screen.queryByText('Marathon estimate from your training')).toBeNull();
    expect([...container.querySelectorAll('.readiness-tiles .tile-label')].map((t) => t.textContent)).toEqual([
      'Fitness',
      'Fatigue',
      'Form',
      'Running',
      'Cycling',
      'Peak run week',
    ]);
    expect(screen.getByText('Recovery today')).toBeTruthy();
    expect(await screen.findByText('fitness slot')).toBeTruthy();
  });

  it('scrolls to a section from the section bar and the glance strip, drawing the cards below first if they are not yet', () => {
    // Whether the section's cards were there when the scroll started.
    const drawnAtScroll: boolean[] = [];
    const scroll = vi.spyOn(Element.prototype, 'scrollIntoView').mockImplementation(() => {
      drawnAtScroll.push(screen.queryByRole('group', { name: 'Time range' }) !== null);
    });
    const goal: GoalTarget = { label: 'Spring Marathon', targetTimeS: 3 * 3600, raceName: 'Spring Marathon', date: '2026-04-26', distanceM: 42_195 };
    const onOpenWeek = vi.fn();
    render(<StandingView {...base} goal={goal} marathonGoal={goal} nextKey={{ date: '2026-03-14', title: 'Long run 28 km' }} onOpenWeek={onOpenWeek} />);
    expect(screen.queryByRole('group', { name: 'Time range' })).toBeNull();
    fireEvent.click(within(screen.getByRole('navigation', { name: 'Sections' })).getByRole('button', { name: 'Load & volume' }));
    expect(scroll.mock.contexts.at(-1)).toBe(document.getElementById('sec-load'));
    expect(scroll).toHaveBeenLastCalledWith({ behavior: 'smooth', block: 'start' });
    expect(document.activeElement).toBe(document.getElementById('sec-load'));
    expect(drawnAtScroll).toEqual([true]);
    const glance = screen.getByRole('region', { name: 'At a glance' });
    fireEvent.click(within(glance).getByText('Marathon estimate'));
    expect(scroll.mock.contexts.at(-1)).toBe(document.getElementById('sec-shape'));
    fireEvent.click(within(glance).getByText('What limits you'));
    expect(scroll.mock.contexts.at(-1)).toBe(document.getElementById('sec-profile'));
    fireEvent.click(within(glance).getByText('Long run 28 km'));
    expect(onOpenWeek).toHaveBeenCalledWith('2026-03-14');
    expect(within(glance).getByText('Spring Marathon')).toBeTruthy();
    scroll.mockRestore();
  });

  it('draws the first screen on its first frame and the cards below it right after, one a frame, in the room kept for them', async () => {
    const { container } = render(<StandingView {...base} fitnessSlot={<section className="card fitness-card">fitness slot</section>} />);
    const drawn = () => [...container.querySelectorAll('.standing > *')].map((element) => element.id || element.className);
    expect(drawn()).toEqual([
      'card glance',
      'section-nav',
      'sec-readiness',
      'tiles readiness-tiles',
      'card health-card',
      'sec-shape',
      'reserved-shape',
      'reserved-fitness',
      'sec-profile',
      'reserved-profile',
      'sec-recovery',
      'reserved-recovery',
      'sec-load',
      'reserved-load',
    ]);
    // One card after each frame: drawn together, their commit and layout held the page for 100–200 ms.
    await waitFor(() => expect(container.querySelector('.reserved-shape')).toBeNull());
    expect(container.querySelector('.reserved-fitness')).not.toBeNull();
    await waitFor(() => expect(container.querySelector('[class^="reserved-"]')).toBeNull());
    expect(drawn()).toEqual([
      'card glance',
      'section-nav',
      'sec-readiness',
      'tiles readiness-tiles',
      'card health-card',
      'sec-shape',
      'card shape-card',
      'card fitness-card',
      'sec-profile',
      'card profile-card',
      'sec-recovery',
      'card health-card',
      'sec-load',
      'load-controls',
      'chart-grid',
    ]);
  });

  it('leaves the Recovery section and its button out when no health day is recent', async () => {
    render(<StandingView {...base} health={[]} />);
    const nav = screen.getByRole('navigation', { name: 'Sections' });
    expect(within(nav).getAllByRole('button').map((b) => b.textContent)).toEqual(['Readiness', 'Shape & race', 'Profile', 'Load & volume']);
    expect(await screen.findByRole('group', { name: 'Time range' })).toBeTruthy();
    expect(document.getElementById('sec-recovery')).toBeNull();
  });

  it("fills the form card with the fitness and fatigue the form was worked out from, yesterday's", () => {
    // A marathon today: today's fatigue is far above yesterday's, from which today's form comes.
    const race = makeActivity({ id: 'race', startLocal: `${asOf}T09:00:00`, distanceM: 42_195, movingTimeS: 11_400, avgHr: 165, source: 'garmin' });
    const { container } = render(
      <MethodsProvider>
        <StandingView {...base} activities={[...activities, race]} reference={null} />
      </MethodsProvider>,
    );
    fireEvent.click(within(container.querySelector<HTMLElement>('.readiness-tiles')!).getByRole('button', { name: 'Form' }));
    const formula = document.querySelector('.method-panel .method-formula')!.textContent!;
    const [, fitness, fatigue, form] = /^(\d+\.\d) − (\d+\.\d) = (−?\d+\.\d)$/.exec(formula)!.map((part) => Number(part.replace('−', '-')));
    expect(Math.round((fitness - fatigue) * 10) / 10, formula).toBe(form);
    const summary = loadSummary([...activities, race], asOf)!;
    expect(fitness).toBeCloseTo(summary.formFrom.ctl, 1);
    expect(fatigue).toBeCloseTo(summary.formFrom.atl, 1);
  });

  it('switches the load range and shows the weekly table', async () => {
    render(<StandingView {...base} />);
    const range = await screen.findByRole('group', { name: 'Time range' });
    expect(within(range).getAllByRole('button').map((b) => b.textContent)).toEqual(['3M', '6M', '12M', '3Y', '5Y', 'All']);
    fireEvent.click(within(range).getByRole('button', { name: '3Y' }));
    expect(screen.getByText('Running average week, by month')).toBeTruthy();
    expect(screen.getByText(/^Training load of every activity, all sports, on one scale \(see the method\) · weekly averages$/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Show table' }));
    expect(screen.getByText('Weekly data')).toBeTruthy();
    expect(screen.getAllByRole('row').length).toBeGreaterThan(50);
  });
});
