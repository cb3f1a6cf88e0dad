import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import type { WeekEdits } from '../../engine/types';
import { ledgerFlags, ledgerRows } from './ledgerFixtures';
import { WeekLedger, type WeekLedgerProps } from './WeekLedger';

const today = '2026-02-18';

function renderLedger(fields: Partial<WeekLedgerProps> = {}) {
  const props: WeekLedgerProps = {
    rows: ledgerRows(today),
    flags: ledgerFlags(today),
    selected: '2026-02-16',
    selectedSession: null,
    onSelect: vi.fn(),
    onSetKm: vi.fn(),
    onSetLighter: vi.fn(),
    ...fields,
  };
  const view = render(<WeekLedger {...props} />);
  return { ...view, props };
}

const groupButton = (label: string) => screen.getByRole('button', { name: new RegExp(`^${label} ·`) });
const weekButtons = () => screen.queryAllByRole('button', { name: /^Week \d+, / }).map((b) => b.getAttribute('aria-label'));
const rowOfWeek = (n: number, date: string) => screen.getByRole('button', { name: `Week ${n}, ${date}` }).closest('tr') as HTMLElement;

describe('WeekLedger groups', () => {
  it('opens only the selected week’s group at first and heads each group with its summary', () => {
    renderLedger();
    expect(screen.getByRole('table', { name: 'The build week by week, by phase' })).toBeTruthy();
    expect(screen.getAllByRole('columnheader').map((h) => h.textContent)).toEqual(['Week', 'km · lighter', 'Planned · run', 'Key sessions', 'Notes']);
    expect(screen.getByText('16 weeks in 4 phases')).toBeTruthy();
    expect(groupButton('Build').textContent).toBe('▾Build · 8 weeks from 2 Feb · 55 → 75 km (peak 90) · 1 lighter');
    expect(groupButton('No running block').getAttribute('aria-expanded')).toBe('false');
    expect(weekButtons()).toHaveLength(8);
    expect(weekButtons()[0]).toBe('Week 7, 2 Feb');
  });

  it('opens the first group when the selected week is in none, and toggles a group on a click', () => {
    renderLedger({ selected: null });
    expect(weekButtons()).toEqual(['Week 1, 22 Dec', 'Week 2, 29 Dec']);
    fireEvent.click(groupButton('Taper'));
    expect(groupButton('Taper').textContent?.startsWith('▾')).toBe(true);
    expect(weekButtons()).toHaveLength(4);
    fireEvent.click(groupButton('No running block').closest('tr') as HTMLElement);
    expect(weekButtons()).toEqual(['Week 15, 30 Mar', 'Week 16, 6 Apr']);
  });

  it('shows every week, folds the others, and opens the group a newly selected week lies in', () => {
    const { props, rerender } = renderLedger();
    fireEvent.click(screen.getByRole('button', { name: 'Show every week' }));
    expect(weekButtons()).toHaveLength(16);
    fireEvent.click(screen.getByRole('button', { name: 'Fold the other phases' }));
    expect(weekButtons()).toHaveLength(8);
    rerender(<WeekLedger {...props} selected="2026-01-12" />);
    expect(weekButtons()).toHaveLength(12);
    expect(screen.getByRole('button', { name: 'Show every week' })).toBeTruthy();
  });

  it('opens a folded group again when another of its weeks is selected', () => {
    const { props, rerender } = renderLedger();
    fireEvent.click(groupButton('Build'));
    expect(weekButtons()).toHaveLength(0);
    rerender(<WeekLedger {...props} selected="2026-02-23" />);
    expect(groupButton('Build').getAttribute('aria-expanded')).toBe('true');
    expect(weekButtons()).toHaveLength(8);
  });
});

describe('WeekLedger rows', () => {
  it('marks the selected, past and current weeks', () => {
    renderLedger({ selected: '2026-02-23' });
    fireEvent.click(screen.getByRole('button', { name: 'Show every week' }));
    expect(rowOfWeek(8, '9 Feb').className).toBe('ledger-row past');
    expect(rowOfWeek(9, '16 Feb').className).toBe('ledger-row current');
    expect(rowOfWeek(10, '23 Feb').className).toBe('ledger-row selected');
  });

  it('selects a week from its row or week button, a session from its chip, and nothing from the km cell', () => {
    const { props } = renderLedger();
    fireEvent.click(rowOfWeek(10, '23 Feb'));
    fireEvent.click(screen.getByRole('button', { name: 'Week 11, 2 Mar' }));
    fireEvent.click(screen.getByRole('button', { name: /^Tempo run 5 km/ }));
    expect(vi.mocked(props.onSelect).mock.calls).toEqual([
      ['2026-02-23', null],
      ['2026-03-02', null],
      ['2026-02-23', '2026-02-23:run:1:threshold'],
    ]);
    fireEvent.click(screen.getByRole('textbox', { name: 'Week 11 km (up and down arrows: ±1)' }));
    fireEvent.click(screen.getByRole('textbox', { name: 'Week 11 km (up and down arrows: ±1)' }).closest('td') as HTMLElement);
    expect(props.onSelect).toHaveBeenCalledTimes(3);
  });

  it('gives editable weeks a km field and past weeks their km with what was run', () => {
    renderLedger();
    expect(screen.getAllByRole('textbox').map((t) => t.getAttribute('aria-label'))).toEqual(
      [9, 10, 11, 12, 13, 14].map((n) => `Week ${n} km (up and down arrows: ±1)`),
    );
    const past = within(rowOfWeek(8, '9 Feb'));
    expect(past.getByText('58')).toBeTruthy();
    expect(past.getByText(/48 run/).textContent).toBe(' 48 run');
  });

  it('stores a km on Enter and leaves its field for the row\'s week, without choosing that week', () => {
    const { props } = renderLedger();
    const row = within(rowOfWeek(11, '2 Mar'));
    const km = row.getByRole('textbox');
    km.focus();
    fireEvent.change(km, { target: { value: '66' } });
    fireEvent.keyDown(km, { key: 'Enter' });
    expect(props.onSetKm).toHaveBeenCalledWith(expect.objectContaining({ weekStart: '2026-03-02' }), 66);
    expect(document.activeElement).toBe(row.getByRole('button', { name: 'Week 11, 2 Mar' }));
    expect(props.onSelect).not.toHaveBeenCalled();
  });

  it('locks the lighter box of past weeks and of a block’s last week unless it is lighter', () => {
    const { props } = renderLedger({ rows: ledgerRows('2025-12-01'), flags: ledgerFlags('2025-12-01'), selected: '2026-01-19' });
    const lighter = (n: number, date: string) => within(rowOfWeek(n, date)).getByRole('checkbox', { name: 'lighter' }) as HTMLInputElement;
    expect(lighter(5, '19 Jan').disabled).toBe(false);
    expect(lighter(6, '26 Jan').disabled).toBe(true);
    expect(lighter(6, '26 Jan').title).toBe('A lighter (cut-back) week');
    fireEvent.click(lighter(5, '19 Jan'));
    expect(props.onSetLighter).toHaveBeenCalledWith(expect.objectContaining({ weekStart: '2026-01-19' }), true);
    expect(props.onSelect).not.toHaveBeenCalled();
    const lighterLast = ledgerRows('2025-12-01').map((row): WindowWeek => (row.weekStart === '2026-01-26' ? { ...row, lighter: true } : row));
    const again = renderLedger({ rows: lighterLast, flags: ledgerFlags('2025-12-01'), selected: '2026-01-19' });
    expect(within(again.container).getAllByRole('checkbox', { name: 'lighter' }).filter((box) => !(box as HTMLInputElement).disabled)).toHaveLength(4);
  });

  it('writes the notes tags with their titles, and no flags on past weeks', () => {
    const { rerender, props } = renderLedger({ selected: '2026-02-23' });
    const notes = (n: number, date: string) => within(rowOfWeek(n, date)).queryAllByText(/.+/, { selector: '.ledger-tag' });
    expect(notes(10, '23 Feb').map((t) => [t.textContent, t.title, t.className])).toEqual([
      ['test', '30′ fitness test', 'ledger-tag'],
      ['▲ +32 %', 'Running km +32 % on the highest of the previous 3 weeks', 'ledger-tag warn'],
      ['▲ load', 'Load spike: 4.00× the usual (acute:chronic above 1.5)', 'ledger-tag warn'],
    ]);
    rerender(<WeekLedger {...props} rows={ledgerRows('2026-03-04')} />);
    expect(notes(10, '23 Feb').map((t) => t.textContent)).toEqual(['test']);
  });

  it('marks the long run, the chosen format and the selected session on the chips', () => {
    const monday = '2026-03-09';
    const edits: WeekEdits = { weekStart: monday, sessions: { [`${monday}:run:1:threshold`]: { choice: { type: 'intervals', format: 1 } } }, added: [] };
    const rows = ledgerRows(today, new Map([[monday, edits]]));
    renderLedger({ rows, selected: monday, selectedSession: `${monday}:run:6:long` });
    const chips = within(rowOfWeek(12, '9 Mar')).getAllByRole('button', { name: /./ }).filter((b) => b.classList.contains('rep-chip'));
    expect(chips.map((c) => [c.textContent, c.title, c.className])).toEqual([
      [expect.stringMatching(/ •$/), expect.stringMatching(/ \(chosen in Season\)$/), 'rep-chip'],
      ['Marathon pace 3×4 km', 'Marathon pace 3×4 km / 1 km easy @ MP', 'rep-chip'],
      ['Long run 27 km', 'Long run 27 km (last 17 @ MP)', 'rep-chip long active'],
    ]);
  });
});
