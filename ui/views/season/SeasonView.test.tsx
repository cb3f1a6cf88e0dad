import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { deriveTraining } from '../../engine/model/trainingModel';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import type { Plan } from '../../engine/types';
import { weekSessions } from '../../engine/week/weekSessions';
import { SeasonView, type SeasonViewProps } from './SeasonView';

vi.mock('../../engine/week/weekSessions', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../../engine/week/weekSessions')>();
  return { ...actual, weekSessions: vi.fn(actual.weekSessions) };
});

// Base to 23 Feb, a build from 2 Mar to 19 Apr, a taper into the City Marathon on Sunday 3 May.
const base = makeBlock({ id: 'base', kind: 'base', name: 'Marathon · Base', startWeek: '2026-01-05', weeks: 8, startKm: 40, peakKm: 50 });
const build = makeBlock({ id: 'build', kind: 'build', name: 'Marathon · Build', startWeek: '2026-03-02', weeks: 7, startKm: 50, peakKm: 70 });
const taper = makeBlock({ id: 'taper', kind: 'taper', name: 'Marathon · Taper', startWeek: '2026-04-20', weeks: 2, startKm: 50, peakKm: 35 });
const race = makeRace({ id: 'r1', name: 'City Marathon', date: '2026-05-03' });
const goal = { kind: 'race' as const, id: 'g1', label: 'Sub 3:15', raceId: 'r1', targetTimeS: 11_700 };
const buildPlan = makePlan({ blocks: [base, build, taper], races: [race], goals: [goal] });

function renderSeason(plan: Plan, today = '2026-03-11') {
  const props: SeasonViewProps = {
    plan,
    training: deriveTraining(plan, [], [], {}, today),
    today,
    editsByWeek: new Map(),
    actualWeeks: new Map(),
    onOpenWeek: vi.fn(),
    onSaveEdits: vi.fn(),
    onSaveBlock: vi.fn(),
    onReplaceBlocks: vi.fn(),
    activities: [],
    metrics: new Map(),
    tests: [],
  };
  render(<SeasonView {...props} />);
  return props;
}

const bar = (date: string) => screen.getByLabelText(new RegExp(`^Week of ${date}: `));

describe('SeasonView banners', () => {
  it('shows only the no-build banner for a plan without run blocks', () => {
    renderSeason(makePlan({ races: [race], goals: [goal] }));
    expect(screen.getByText(/^No build to show yet\. Add a goal race \(an A race\)/)).toBeTruthy();
    expect(document.querySelector('.build-chart')).toBeNull();
  });

  it('shows a past build as done, without forecast rows', () => {
    renderSeason(buildPlan, '2026-05-12');
    expect(screen.getByRole('heading', { name: 'Build to City Marathon' })).toBeTruthy();
    expect(screen.getByText('This build is done: the bars and the weeks below show what was planned and what you ran.')).toBeTruthy();
    expect(screen.getByText('The build week by week')).toBeTruthy();
    expect(screen.queryByText('What each block does')).toBeNull();
    expect(document.querySelectorAll('.bt-quality')).toHaveLength(0);
  });

  it('asks for a goal time for a race without one', () => {
    renderSeason({ ...buildPlan, goals: [] });
    expect(screen.getByText('The race-day forecast needs a goal with a target time for this race (Goals in Macro plan).')).toBeTruthy();
    expect(screen.queryByText('What each block does')).toBeNull();
  });

  it('shows the race-day forecast for a race with a goal time', () => {
    renderSeason(buildPlan);
    expect(screen.getByText('Race day if you run this build: City Marathon')).toBeTruthy();
    expect(screen.getByText('17 weeks · 5 Jan 2026 → 27 Apr 2026 · goal Sub 3:15')).toBeTruthy();
    expect(screen.getByText(/^Sub 3:15 needs VDOT \d+\.\d\./)).toBeTruthy();
    expect(screen.getByText('A marathon is decided by threshold, endurance and durability.')).toBeTruthy();
    expect(screen.getByText('What each block does')).toBeTruthy();
    expect(screen.queryByRole('radiogroup', { name: 'Build' })).toBeNull();
  });
});

describe('SeasonView edits from the chart', () => {
  it('changes a future bar by 1 with the arrows and by 5 with Shift, and leaves a past bar alone', () => {
    const props = renderSeason(buildPlan);
    const week = bar('16 Mar 2026');
    fireEvent.keyDown(week, { key: 'ArrowUp' });
    fireEvent.keyDown(week, { key: 'ArrowDown', shiftKey: true });
    const saved = vi.mocked(props.onSaveBlock).mock.calls.map(([block]) => [block.id, block.overrides]);
    const target = Number(week.getAttribute('aria-valuenow'));
    expect(saved).toEqual([
      ['build', { '2': target + 1 }],
      ['build', { '2': target - 5 }],
    ]);
    vi.mocked(props.onSaveBlock).mockClear();
    fireEvent.keyDown(bar('2 Mar 2026'), { key: 'ArrowUp' });
    expect(props.onSaveBlock).not.toHaveBeenCalled();
  });

  it('selects a week by a click on its bar', () => {
    renderSeason(buildPlan);
    fireEvent.click(bar('13 Apr 2026'));
    expect(bar('13 Apr 2026').classList.contains('selected')).toBe(true);
    expect(bar('16 Mar 2026').classList.contains('selected')).toBe(false);
  });

  it('moves a phase edge by a week as one change of both blocks, never into past weeks', () => {
    const props = renderSeason(buildPlan);
    fireEvent.keyDown(screen.getByLabelText('Move the end of Build (left and right arrows)'), { key: 'ArrowLeft' });
    expect(props.onReplaceBlocks).toHaveBeenCalledTimes(1);
    const [before, after, label] = vi.mocked(props.onReplaceBlocks).mock.calls[0];
    expect(before).toEqual([build, taper]);
    expect(after.map((b) => [b.id, b.startWeek, b.weeks])).toEqual([
      ['build', '2026-03-02', 6],
      ['taper', '2026-04-13', 3],
    ]);
    expect(label).toBe('Move the end of Build by -1 week');
    // The base ends before this week: its edge stays.
    fireEvent.keyDown(screen.getByLabelText('Move the end of Base (left and right arrows)'), { key: 'ArrowRight' });
    expect(props.onReplaceBlocks).toHaveBeenCalledTimes(1);
  });

  it('moves a phase edge a week a press also when the presses come faster than their writes are drawn', () => {
    const props = renderSeason(buildPlan);
    const edge = screen.getByLabelText('Move the end of Build (left and right arrows)');
    // The plan given stays the one drawn: none of the writes has come back yet.
    for (const key of ['ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowRight']) fireEvent.keyDown(edge, { key });
    const asked = vi.mocked(props.onReplaceBlocks).mock.calls.map(([, after]) => after.map((b) => [b.startWeek, b.weeks]));
    expect(asked).toEqual([
      [['2026-03-02', 6], ['2026-04-13', 3]],
      [['2026-03-02', 5], ['2026-04-06', 4]],
      [['2026-03-02', 4], ['2026-03-30', 5]],
      [['2026-03-02', 5], ['2026-04-06', 4]],
    ]);
  });

  it('stores a future bar dragged up on release, and leaves a past bar alone', () => {
    const props = renderSeason(buildPlan);
    // The bar area's bottom is at y 0 here: a pointer at y -70 stands at half the area's height.
    const column = (date: string) => bar(date).parentElement as HTMLElement;
    // The scale's top, read back from a bar's height: km ÷ top × 140 px.
    const top = (Number(bar('16 Mar 2026').getAttribute('aria-valuenow')) * 140) / parseFloat(bar('16 Mar 2026').style.height);
    for (const date of ['16 Mar 2026', '2 Mar 2026']) {
      fireEvent.pointerDown(column(date), { button: 0, clientY: -20, pointerId: 1 });
      fireEvent.pointerMove(column(date), { clientY: -70, pointerId: 1 });
      fireEvent.pointerUp(column(date), { clientY: -70, pointerId: 1 });
    }
    expect(vi.mocked(props.onSaveBlock).mock.calls.map(([block]) => [block.id, block.overrides])).toEqual([['build', { '2': Math.round(top / 2) }]]);
  });

  it('holds a bar dragged far up to the ledger field\'s bound, and a drag whose release was lost stores nothing', () => {
    const props = renderSeason(buildPlan);
    const column = (date: string) => bar(date).parentElement as HTMLElement;
    // The release of this drag never reaches the page: the window loses the focus instead.
    fireEvent.pointerDown(column('16 Mar 2026'), { button: 0, clientY: -20, pointerId: 1 });
    fireEvent.pointerMove(column('16 Mar 2026'), { clientY: -100, pointerId: 1 });
    fireEvent.blur(window);
    fireEvent.pointerDown(column('23 Mar 2026'), { button: 0, clientY: -20, pointerId: 1 });
    fireEvent.pointerMove(column('23 Mar 2026'), { clientY: -5000, pointerId: 1 });
    expect(bar('23 Mar 2026').getAttribute('aria-valuenow')).toBe('250');
    fireEvent.pointerUp(column('23 Mar 2026'), { clientY: -5000, pointerId: 1 });
    expect(vi.mocked(props.onSaveBlock).mock.calls.map(([block]) => [block.id, block.overrides])).toEqual([['build', { '3': 250 }]]);
  });

  it('refuses an edge drag into past weeks while dragging, keeping the last move allowed', () => {
    const props = renderSeason(buildPlan);
    const handle = screen.getByLabelText('Move the end of Build (left and right arrows)');
    const taperBand = () => (screen.getByTitle('Marathon · Taper: 2 weeks') as HTMLElement).style.gridColumn;
    // 17 columns over the 900 px the chart assumes before it is measured.
    const column = 900 / 17;
    fireEvent.pointerDown(handle, { button: 0, clientX: 1000, pointerId: 1 });
    fireEvent.pointerMove(handle, { clientX: 1000 - 3 * column, pointerId: 1 });
    expect(taperBand()).toBe('13 / span 5');
    fireEvent.pointerMove(handle, { clientX: 1000 - 10 * column, pointerId: 1 });
    expect(taperBand()).toBe('13 / span 5');
    fireEvent.pointerUp(handle, { clientX: 1000 - 10 * column, pointerId: 1 });
    const [, after, label] = vi.mocked(props.onReplaceBlocks).mock.calls[0];
    expect(after.map((b) => [b.id, b.startWeek, b.weeks])).toEqual([
      ['build', '2026-03-02', 4],
      ['taper', '2026-03-30', 5],
    ]);
    expect(label).toBe('Move the end of Build by -3 weeks');
  });

  it('generates each week once for the chart, the ledger and the forecast together', () => {
    vi.mocked(weekSessions).mockClear();
    renderSeason(buildPlan);
    expect(document.querySelectorAll('.bt-quality').length).toBeGreaterThan(0);
    const mondays = vi.mocked(weekSessions).mock.calls.map(([, monday]) => monday);
    expect(mondays).toContain('2026-04-27');
    expect(mondays.length).toBe(new Set(mondays).size);
  });

  it('draws the build’s card, the ledger and the week panel in its first render', () => {
    renderSeason(buildPlan);
    expect(document.querySelectorAll('.bt-quality').length).toBeGreaterThan(0);
    expect(screen.getByRole('table', { name: 'The build week by week, by phase' })).toBeTruthy();
    expect(screen.getByLabelText('Week of 9 Mar 2026')).toBeTruthy();
  });

  it('generates no week while a bar or an edge is dragged', () => {
    renderSeason(buildPlan);
    const target = bar('23 Mar 2026').getAttribute('aria-valuenow');
    const column = bar('23 Mar 2026').parentElement as HTMLElement;
    const handle = screen.getByLabelText('Move the end of Build (left and right arrows)');
    vi.mocked(weekSessions).mockClear();
    fireEvent.pointerDown(column, { button: 0, clientY: -20, pointerId: 1 });
    for (let step = 1; step <= 10; step++) fireEvent.pointerMove(column, { clientY: -20 - 7 * step, pointerId: 1 });
    expect(bar('23 Mar 2026').getAttribute('aria-valuenow')).not.toBe(target);
    fireEvent.keyDown(column, { key: 'Escape' });
    fireEvent.pointerDown(handle, { button: 0, clientX: 1000, pointerId: 1 });
    for (let step = 1; step <= 10; step++) fireEvent.pointerMove(handle, { clientX: 1000 - 20 * step, pointerId: 1 });
    expect((screen.getByTitle('Marathon · Taper: 2 weeks') as HTMLElement).style.gridColumn).not.toBe('16 / span 2');
    expect(weekSessions).not.toHaveBeenCalled();
  });

  it('lists every build when there is more than one, and shows the one chosen', () => {
    const autumn = makeRace({ id: 'r2', name: 'Autumn Half', date: '2026-10-18', distanceM: 21_097 });
    const autumnBlock = makeBlock({ id: 'autumn', kind: 'build', name: 'Half · Build', startWeek: '2026-08-03', weeks: 11 });
    renderSeason({ ...buildPlan, blocks: [...buildPlan.blocks, autumnBlock], races: [race, autumn] });
    const group = screen.getByRole('radiogroup', { name: 'Build' });
    const options = within(group).getAllByRole('radio');
    expect(options.map((o) => o.textContent)).toEqual(['City Marathon · now', 'Autumn Half · 18 Oct 2026']);
    fireEvent.click(options[1]);
    expect(screen.getByRole('heading', { name: 'Build to Autumn Half' })).toBeTruthy();
    expect(screen.getByText('The race-day forecast needs a goal with a target time for this race (Goals in Macro plan).')).toBeTruthy();
  });
});
