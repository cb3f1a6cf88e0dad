import { fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { SessionChoice, WeekEdits } from '../../engine/types';
import { MethodsContext } from '../../methods/methodsContext';
import { ledgerContext, ledgerPlan, ledgerRows, rowOf } from './ledgerFixtures';
import { SeasonWeekPanel, type SeasonWeekPanelProps } from './SeasonWeekPanel';

const today = '2026-02-18';
const monday = '2026-03-02';
const intervalsId = `${monday}:run:1:intervals`;

function renderPanel(week: string, edits?: WeekEdits, fields: Partial<SeasonWeekPanelProps> = {}) {
  const row = rowOf(ledgerRows(today, edits ? new Map([[week, edits]]) : new Map()), week);
  const props: SeasonWeekPanelProps = {
    plan: ledgerPlan,
    ctx: ledgerContext,
    row,
    edits,
    focusSession: null,
    onChoose: vi.fn(),
    onOpenWeek: vi.fn(),
    ...fields,
  };
  const openCard = vi.fn();
  render(
    <MethodsContext.Provider value={openCard}>
      <SeasonWeekPanel {...props} />
    </MethodsContext.Provider>,
  );
  return { props, openCard };
}

const section = (name: string) => within(screen.getByRole('region', { name }));
const currentOption = (name: string) => section(name).getByText((_, el) => el?.classList.contains('current') ?? false);

describe('SeasonWeekPanel', () => {
  it('heads the week, notes its block with the method link, and opens the week in Week', () => {
    const { props, openCard } = renderPanel(monday, undefined, { focusSession: `${monday}:run:6:long` });
    const panel = screen.getByRole('complementary', { name: 'Week of 2 Mar 2026' });
    expect(within(panel).getByText('Week 11 · Build')).toBeTruthy();
    expect(within(panel).getByRole('heading', { level: 2 }).textContent).toBe('2 Mar 2026 · 70 km');
    fireEvent.click(screen.getByRole('button', { name: 'How the options work' }));
    expect(openCard).toHaveBeenCalledWith('key-session-choice', undefined);
    expect(screen.getAllByRole('region').map((r) => [r.getAttribute('aria-label'), r.className])).toEqual([
      ['Key session 1 · Tue', 'season-key'],
      ['Key session 2 · Thu', 'season-key'],
      ['Long run · Sun', 'season-key focus'],
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Open this week in Week ↗' }));
    expect(props.onOpenWeek).toHaveBeenCalledWith(monday);
    expect(screen.getByRole('button', { name: 'Open this week in Week ↗' }).parentElement?.textContent).toBe(
      'Open this week in Week ↗ to move days or edit a session step by step',
    );
  });

  it("shows the plan's session as the current option and calls onChoose with the picked format or type", () => {
    const { props } = renderPanel(monday);
    expect(currentOption('Key session 1 · Tue').textContent).toBe(
      "Intervals 3×1.6 km / 600 m @ IRaises aerobic power (VO2max) at 3–5K effort.The plan's · 19′ VO2max & speed · 9.6 km · 46:11",
    );
    expect(section('Key session 1 · Tue').queryByRole('button', { name: /^Back to the plan's/ })).toBeNull();
    const formats = within(section('Key session 1 · Tue').getByRole('group', { name: 'Other intervals formats' }));
    fireEvent.click(formats.getByRole('button', { name: /^Intervals 5×3′ \/ 2′ @ I/ }));
    const others = section('Key session 1 · Tue').getByText('Or train something else this day (7)');
    fireEvent.click(others);
    fireEvent.click(section('Key session 1 · Tue').getByRole('button', { name: /^Threshold: Threshold 5×1 km/ }));
    expect(vi.mocked(props.onChoose).mock.calls).toEqual([
      [intervalsId, { type: 'intervals', format: 1 }],
      [intervalsId, { type: 'threshold', format: 0 }],
    ]);
  });

  it("marks a chosen session, leads with the plan's own, and goes back to it with null", () => {
    const edits: WeekEdits = { weekStart: monday, sessions: { [intervalsId]: { choice: { type: 'threshold', format: 3 }, km: 10 } }, added: [] };
    const { props } = renderPanel(monday, edits);
    expect(currentOption('Key session 1 · Tue').textContent).toMatch(/^Tempo run 6 km @ T.*Chosen here · edited in Week · /);
    const formats = within(section('Key session 1 · Tue').getByRole('group', { name: 'Other threshold formats' }));
    const own = formats.getAllByRole('button')[0];
    expect(own.textContent).toMatch(/^Intervals 3×1\.6 km \/ 600 m @ I · the plan's/);
    fireEvent.click(own);
    fireEvent.click(section('Key session 1 · Tue').getByRole('button', { name: "Back to the plan's: Intervals 3×1.6 km / 600 m @ I" }));
    expect(vi.mocked(props.onChoose).mock.calls).toEqual([
      [intervalsId, null],
      [intervalsId, null],
    ]);
  });

  it('keeps the focus in the section of a choice made from the keyboard, as the option pressed goes away', () => {
    function Host() {
      const [edits, setEdits] = useState<WeekEdits | undefined>(undefined);
      const choose = (sessionId: string, choice: SessionChoice | null) =>
        setEdits({ weekStart: monday, sessions: choice ? { [sessionId]: { choice } } : {}, added: [] });
      const row = rowOf(ledgerRows(today, edits ? new Map([[monday, edits]]) : new Map()), monday);
      return <SeasonWeekPanel plan={ledgerPlan} ctx={ledgerContext} row={row} edits={edits} focusSession={null} onChoose={choose} onOpenWeek={vi.fn()} />;
    }
    render(<Host />);
    const option = section('Key session 1 · Tue').getByRole('button', { name: /^Intervals 5×3′ \/ 2′ @ I/ });
    option.focus();
    fireEvent.click(option);
    expect(option.isConnected).toBe(false);
    expect(document.activeElement).toBe(screen.getByRole('region', { name: 'Key session 1 · Tue' }));
  });

  it('offers no alternatives for a past week and says it stays as planned', () => {
    renderPanel('2026-02-09');
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('9 Feb 2026 · 58 km (48 run)');
    expect(screen.getAllByRole('region')).toHaveLength(3);
    expect(screen.queryByRole('group')).toBeNull();
    expect(screen.queryByText(/Or train something else/)).toBeNull();
    expect(screen.getByText('Past weeks stay as they were planned.')).toBeTruthy();
  });

  it('names the race of a race week, and says when a week has no key session', () => {
    renderPanel('2026-04-06');
    expect(screen.getByText('A race: Spring Marathon on 12 Apr 2026')).toBeTruthy();
    renderPanel('2025-12-29');
    expect(screen.getByText('No key session this week: easy running.')).toBeTruthy();
  });
});
