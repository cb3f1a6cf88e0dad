import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { planFindings } from '../../engine/checks/planFindings';
import { addWeeks, mondayOf } from '../../engine/dates/dates';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import type { PlanActions } from '../../engine/viewInputs';
import { todayIso } from '../../platform/widgets/today';
import { BlockLibraryCard } from './blocks/BlockLibraryCard';
import { ChecksCard } from './blocks/ChecksCard';
import { CommuteCard } from './blocks/CommuteCard';
import { BlocksTable } from './BlocksTable';
import { checkStoredPlanAhead } from './macroModel';
import { MacroPlanView } from './MacroPlanView';
import { MacroToolRow } from './MacroToolRow';
import { GoalsCard } from './races/GoalsCard';
import { RacesCard } from './races/RacesCard';
import { startWidthPx, timelineWindow, weekWidthPx } from './timeline/timelineGeometry';

// Each card is its own function wrapped in a counter, so a test sees which cards a drag step redraws.
vi.mock('./races/RacesCard', async (original) => ({ RacesCard: vi.fn((await original<typeof import('./races/RacesCard')>()).RacesCard) }));
vi.mock('./races/GoalsCard', async (original) => ({ GoalsCard: vi.fn((await original<typeof import('./races/GoalsCard')>()).GoalsCard) }));
vi.mock('./MacroToolRow', async (original) => ({ MacroToolRow: vi.fn((await original<typeof import('./MacroToolRow')>()).MacroToolRow) }));
vi.mock('./BlocksTable', async (original) => ({ BlocksTable: vi.fn((await original<typeof import('./BlocksTable')>()).BlocksTable) }));
vi.mock('./blocks/ChecksCard', async (original) => ({ ChecksCard: vi.fn((await original<typeof import('./blocks/ChecksCard')>()).ChecksCard) }));
vi.mock('./blocks/CommuteCard', async (original) => ({ CommuteCard: vi.fn((await original<typeof import('./blocks/CommuteCard')>()).CommuteCard) }));
vi.mock('./blocks/BlockLibraryCard', async (original) => ({
  BlockLibraryCard: vi.fn((await original<typeof import('./blocks/BlockLibraryCard')>()).BlockLibraryCard),
}));
vi.mock('../../engine/checks/planFindings', async (original) => ({
  planFindings: vi.fn((await original<typeof import('../../engine/checks/planFindings')>()).planFindings),
}));

afterEach(() => vi.useRealTimers());

const today = todayIso();
const start = addWeeks(mondayOf(today), 4);
const block = makeBlock({ id: 'build', name: 'Build', startWeek: start, weeks: 8 });
const plan = makePlan({
  blocks: [block],
  races: [makeRace({ date: addWeeks(start, 12) })],
  commute: { kmPerWeek: 30, exceptions: {} },
});
const done = () => Promise.resolve(true);
const actions: PlanActions = {
  saveBlock: vi.fn(done),
  replaceBlocks: vi.fn(done),
  replacePart: vi.fn(done),
  deleteBlock: vi.fn(done),
  setCommuteKm: vi.fn(done),
  setCommuteException: vi.fn(done),
  saveRace: vi.fn(done),
  deleteRace: vi.fn(done),
  saveGoal: vi.fn(done),
  deleteGoal: vi.fn(done),
};

const unchangedByDrag = { RacesCard, GoalsCard, MacroToolRow, BlocksTable, CommuteCard, BlockLibraryCard };
const renders = () => Object.fromEntries(Object.entries(unchangedByDrag).map(([name, card]) => [name, vi.mocked(card).mock.calls.length]));

const noActuals = new Map();
const openWeek = vi.fn();
const view = (shownPlan = plan) => (
  <MacroPlanView plan={shownPlan} today={today} actuals={noActuals} actions={actions} onOpenWeek={openWeek} initialSelected={null} actualLongestRun={noActuals} />
);

// The timeline keeps its starting width under jsdom, at the one-year zoom.
const weekPx = weekWidthPx(startWidthPx, timelineWindow(today, 1).count);
const dragged = () => screen.getByRole('button', { name: /^Build/ });
const press = () => fireEvent.pointerDown(dragged(), { button: 0, clientX: 300, pointerId: 1 });
const step = (weeks: number) => act(() => void fireEvent.pointerMove(dragged(), { clientX: 300 + weeks * weekPx, pointerId: 1 }));
const rest = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const checked = () => vi.mocked(planFindings).mock.calls.length;
const shownFindings = () => vi.mocked(ChecksCard).mock.lastCall?.[0].findings;
const lastCheckedStart = () => vi.mocked(planFindings).mock.lastCall?.[0].blocks[0].startWeek;

describe('the Macro plan view’s first render', () => {
  it('draws the races, the goals, the timeline and the blocks and checks together, checking the plan once', () => {
    const before = checked();
    render(view());
    expect(screen.getByRole('heading', { name: '1 · Races and goals' })).toBeTruthy();
    expect(document.querySelector('.plan-timeline .tl-block')).not.toBeNull();
    expect(screen.getByRole('region', { name: 'Checks' })).toBeTruthy();
    expect(checked()).toBe(before + 1);
  });
});

describe('the stored plan’s checks', () => {
  it('are worked out once for one set of inputs: ahead of the first render, and kept for the next visit', () => {
    const ahead = makePlan({ blocks: [block], races: plan.races, commute: plan.commute });
    const before = checked();
    checkStoredPlanAhead({ plan: ahead, today, actuals: noActuals, actualLongestRun: noActuals });
    expect(checked()).toBe(before + 1);
    const first = render(view(ahead));
    expect(checked()).toBe(before + 1);
    expect(shownFindings()).toEqual(vi.mocked(planFindings).mock.results.at(-1)?.value);
    first.unmount();
    render(view(ahead));
    expect(checked()).toBe(before + 1);
    // Other actuals are other checks.
    checkStoredPlanAhead({ plan: ahead, today, actuals: new Map(), actualLongestRun: noActuals });
    expect(checked()).toBe(before + 2);
  });
});

describe('the Macro plan view during a block drag', () => {
  it('redraws the timeline on each step and none of the cards that do not depend on the drag', () => {
    render(view());
    fireEvent.click(screen.getByRole('button', { name: 'Show table' }));
    const before = renders();
    expect(Object.values(before).every((count) => count > 0)).toBe(true);

    press();
    for (const weeks of [4, 8, 12]) step(weeks);
    expect(screen.getByRole('status').textContent).not.toBe('');
    expect(renders()).toEqual(before);
  });

  it('checks the dragged plan once the pointer rests and at the drop, not on each step, and any other change at once', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const shown = render(view());
    const atStart = checked();
    const cardAtStart = vi.mocked(ChecksCard).mock.calls.length;
    const storedFindings = shownFindings();

    press();
    for (const weeks of [4, 8, 12]) step(weeks);
    rest(100);
    expect(checked()).toBe(atStart);
    rest(100);
    expect(checked()).toBe(atStart + 1);
    expect(lastCheckedStart()).toBe(addWeeks(start, 12));
    // The block's findings change as it moves, and the checks card follows them.
    expect(vi.mocked(ChecksCard).mock.calls.length).toBeGreaterThan(cardAtStart);

    step(16);
    expect(checked()).toBe(atStart + 1);
    act(() => void fireEvent.pointerUp(dragged(), { clientX: 300 + 16 * weekPx, pointerId: 1 }));
    // Until the store answers, the stored plan is shown again with its checks at once: those kept from
    // the first render, not worked out anew.
    expect(checked()).toBe(atStart + 1);
    expect(shownFindings()).toEqual(storedFindings);
    expect(actions.saveBlock).toHaveBeenCalledWith(expect.objectContaining({ id: 'build', startWeek: addWeeks(start, 16) }));

    const stored = { ...plan, blocks: [{ ...block, startWeek: addWeeks(start, 16) }] };
    shown.rerender(view(stored));
    expect(checked()).toBe(atStart + 2);
    expect(lastCheckedStart()).toBe(addWeeks(start, 16));
  });
});

describe('the Macro plan view while the block editor is typed in', () => {
  it('previews each key on the timeline once its frame is painted, checks the plan once the keys rest, and shows both as stored at once after a cancel', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    render(view());
    act(() => void fireEvent.click(dragged()));
    // A cancel starts the fields afresh, so the field is looked up at each key.
    const peak = () => screen.getByRole('textbox', { name: 'Peak km/week' });
    const atStart = checked();
    const storedFindings = shownFindings();

    const timelinePeak = () => dragged().title.match(/→ (\d+) km/)?.[1];
    for (const text of ['6', '65', '6']) {
      act(() => void fireEvent.change(peak(), { target: { value: text } }));
      expect(timelinePeak()).not.toBe(text);
      rest(20);
      expect(timelinePeak()).toBe(text);
      rest(80);
    }
    expect(checked()).toBe(atStart);
    rest(100);
    expect(checked()).toBe(atStart + 1);
    expect(vi.mocked(planFindings).mock.lastCall?.[0].blocks[0].peakKm).toBe(6);

    act(() => void fireEvent.click(screen.getByRole('button', { name: 'Cancel' })));
    expect(checked()).toBe(atStart + 1);
    expect(shownFindings()).toEqual(storedFindings);
    expect(timelinePeak()).toBe(String(block.peakKm));

    // A key's preview still waiting for its frame is not drawn once the edit has ended: here with a save,
    // which the store has not answered yet.
    act(() => void fireEvent.change(peak(), { target: { value: '7' } }));
    act(() => void fireEvent.click(within(screen.getByRole('region', { name: 'Block editor' })).getByRole('button', { name: 'Save' })));
    rest(50);
    expect(timelinePeak()).toBe(String(block.peakKm));

    // Nor after a cancel, when the next key follows before the frame.
    act(() => void fireEvent.change(peak(), { target: { value: '8' } }));
    rest(20);
    expect(timelinePeak()).toBe('8');
    act(() => void fireEvent.click(screen.getByRole('button', { name: 'Cancel' })));
    act(() => void fireEvent.change(peak(), { target: { value: '9' } }));
    expect(timelinePeak()).toBe(String(block.peakKm));
    rest(20);
    expect(timelinePeak()).toBe('9');
  });
});
