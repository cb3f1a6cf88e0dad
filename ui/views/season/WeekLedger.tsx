import { Fragment, useMemo, useState } from 'react';
import type { SeasonWeek } from '../../engine/season/seasonWeeks';
import type { WindowWeek } from '../../engine/season/windowWeeks';
import { LedgerWeekRow } from './LedgerWeekRow';
import { groupKeyOf, groupRowsByBlock, groupSummary, ledgerScale, ledgerToolText } from './ledgerRows';

export interface WeekLedgerProps {
  rows: WindowWeek[];
  /** Monday -> that week's volume and flags. */
  flags: ReadonlyMap<string, SeasonWeek>;
  /** The selected week's Monday. */
  selected: string | null;
  selectedSession: string | null;
  onSelect: (monday: string, sessionId: string | null) => void;
  onSetKm: (row: WindowWeek, km: number | null) => void;
  onSetLighter: (row: WindowWeek, on: boolean) => void;
}

const columns = ['Week', 'km · lighter', 'Planned · run', 'Key sessions', 'Notes'];

/** The build's weeks, grouped by phase; groups fold, and the selected week's group always opens. */
export function WeekLedger({ rows, flags, selected, selectedSession, onSelect, onSetKm, onSetLighter }: WeekLedgerProps) {
  const groups = useMemo(() => groupRowsByBlock(rows), [rows]);
  const scale = useMemo(() => ledgerScale(rows), [rows]);
  const selectedKey = groupKeyOf(groups, selected);
  const [open, setOpen] = useState<ReadonlySet<string>>(() => new Set(selectedKey === null ? [] : [selectedKey]));
  // A week selected in a folded group (from the chart, say) opens that group, even the group it was in.
  const [seenWeek, setSeenWeek] = useState(selected);
  if (selected !== seenWeek) {
    setSeenWeek(selected);
    if (selectedKey !== null && !open.has(selectedKey)) setOpen(new Set([...open, selectedKey]));
  }
  const allOpen = groups.every((group) => open.has(group.key));

  const toggle = (key: string) => {
    const next = new Set(open);
    if (!next.delete(key)) next.add(key);
    setOpen(next);
  };

  return (
    <section className="card ledger-card">
      <div className="ledger-tools">
        <span className="muted small">{ledgerToolText(groups)}</span>
        <button
          type="button"
          className="link"
          onClick={() => setOpen(allOpen ? new Set(selectedKey === null ? [] : [selectedKey]) : new Set(groups.map((group) => group.key)))}
        >
          {allOpen ? 'Fold the other phases' : 'Show every week'}
        </button>
      </div>
      <table className="data ledger">
        <caption>The build week by week, by phase</caption>
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column} scope="col">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {groups.map((group) => {
            const isOpen = open.has(group.key);
            return (
              <Fragment key={group.key}>
                <tr className="ledger-group" onClick={() => toggle(group.key)}>
                  <td colSpan={columns.length}>
                    <button
                      type="button"
                      className="ledger-group-toggle"
                      aria-expanded={isOpen}
                      onClick={(event) => {
                        event.stopPropagation();
                        toggle(group.key);
                      }}
                    >
                      <span className="ledger-caret" aria-hidden="true">
                        {isOpen ? '▾' : '▸'}
                      </span>
                      <span className="ledger-swatch" style={{ background: group.color }} aria-hidden="true" />
                      <strong>{group.label}</strong> <span className="muted">{groupSummary(group)}</span>
                    </button>
                  </td>
                </tr>
                {isOpen &&
                  group.rows.map((row) => (
                    <LedgerWeekRow
                      key={row.weekStart}
                      row={row}
                      flag={flags.get(row.weekStart)}
                      color={group.color}
                      scale={scale}
                      selected={row.weekStart === selected}
                      selectedSession={selectedSession}
                      onSelect={onSelect}
                      onSetKm={onSetKm}
                      onSetLighter={onSetLighter}
                    />
                  ))}
              </Fragment>
            );
          })}
        </tbody>
      </table>
    </section>
  );
}
