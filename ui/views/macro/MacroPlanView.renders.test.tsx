import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { addWeeks, mondayOf } from '../../engine/dates/dates';
import { makeBlock, makePlan, makeRace } from '../../engine/plan/fixtures';
import type { PlanActions } from '../../shell/writes/undoableActions';
import { todayIso } from '../../shell/widgets/today';
import { BlockLibraryCard } from './blocks/BlockLibraryCard';
import { ChecksCard } from './blocks/ChecksCard';
import { CommuteCard } from './blocks/CommuteCard';
import { BlocksTable } from './BlocksTable';
import { MacroPlanView } from './MacroPlanView';
import { MacroToolRow } from './MacroToolRow';
import { GoalsCard } from './races/GoalsCard';
import { RacesCard } from './races/RacesCard';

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

const today = todayIso();
const start = addWeeks(mondayOf(today), 4);
const block = makeBlock({ id: 'build', name: 'Build', startWeek: start, weeks: 8 });
const plan = makePlan({
  blocks: [block],
  races: [makeRace({ date: addWeeks(start, 12) })],
  commute: { kmPerWeek: 30, exceptions: {} },
});
const done = () => Promise.resolve();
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

describe('the Macro plan view during a block drag', () => {
  it('redraws the timeline and the checks on each step, and none of the cards that do not depend on the drag', async () => {
    render(
      <MacroPlanView plan={plan} today={today} actuals={new Map()} actions={actions} onOpenWeek={vi.fn()} initialSelected={null} actualLongestRun={new Map()} />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Show table' }));
    const before = renders();
    expect(Object.values(before).every((count) => count > 0)).toBe(true);
    const checksBefore = vi.mocked(ChecksCard).mock.calls.length;

    const el = screen.getByRole('button', { name: /^Build/ });
    const weekPx = 20;
    fireEvent.pointerDown(el, { button: 0, clientX: 300, pointerId: 1 });
    for (let step = 1; step <= 3; step++) {
      await act(async () => {
        fireEvent.pointerMove(el, { clientX: 300 + step * 4 * weekPx, pointerId: 1 });
      });
    }
    expect(screen.getByRole('status').textContent).not.toBe('');
    expect(renders()).toEqual(before);
    // The block’s findings change as it moves, and the checks card follows them.
    expect(vi.mocked(ChecksCard).mock.calls.length).toBeGreaterThan(checksBefore);
  }, 30_000);
});
