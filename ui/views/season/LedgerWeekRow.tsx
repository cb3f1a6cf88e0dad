import type { SeasonWeek } from '../../engine/season/seasonWeeks';
import { slotType, type WindowWeek } from '../../engine/season/windowWeeks';
import { LedgerKmInput } from './LedgerKmInput';
import { chipTitle, isEditableRow, ledgerTags, lighterLocked, rowKm } from './ledgerRows';
import { formatDateNoYear } from '../shared/dayTexts';
import { shortSessionTitle } from './seasonTexts';

export interface LedgerWeekRowProps {
  row: WindowWeek;
  flag: SeasonWeek | undefined;
  color: string;
  /** The km of the longest bar. */
  scale: number;
  selected: boolean;
  selectedSession: string | null;
  onSelect: (monday: string, sessionId: string | null) => void;
  onSetKm: (row: WindowWeek, km: number | null) => void;
  onSetLighter: (row: WindowWeek, on: boolean) => void;
}

const barWidth = (km: number, scale: number) => `${Math.min(100, (Math.max(0, km) / scale) * 100)}%`;

export function LedgerWeekRow({ row, flag, color, scale, selected, selectedSession, onSelect, onSetKm, onSetLighter }: LedgerWeekRowProps) {
  const editable = isEditableRow(row);
  const date = formatDateNoYear(row.weekStart);
  const isActive = (sessionId: string) => selected && selectedSession === sessionId;
  const className = ['ledger-row', selected && 'selected', row.past && 'past', row.current && 'current'].filter(Boolean).join(' ');
  return (
    <tr className={className} onClick={() => onSelect(row.weekStart, null)}>
      <td>
        <button
          type="button"
          className="ledger-week"
          aria-label={`Week ${row.n}, ${date}`}
          aria-pressed={selected}
          onClick={(event) => {
            event.stopPropagation();
            onSelect(row.weekStart, null);
          }}
        >
          <span className="num">{row.n}</span> <span className="muted">{date}</span>
        </button>
      </td>
      {/* Typing a km or ticking a box is no choice of week. */}
      <td className="ledger-km-cell" onClick={(event) => event.stopPropagation()}>
        <div className="ledger-km-line">
          {editable ? <LedgerKmInput row={row} onSetKm={onSetKm} /> : <span className="num">{rowKm(row)}</span>}
          {row.block && (
            <label className="ledger-lighter">
              <input
                type="checkbox"
                title="A lighter (cut-back) week"
                checked={row.lighter}
                disabled={lighterLocked(row)}
                onChange={(event) => onSetLighter(row, event.target.checked)}
              />
              lighter
            </label>
          )}
        </div>
      </td>
      <td>
        <span className="ledger-bars" aria-hidden="true">
          <span className="ledger-bar" style={{ width: barWidth(row.targetKm ?? 0, scale), background: color }} />
          {row.past && row.doneKm !== null && <span className="ledger-bar done" style={{ width: barWidth(row.doneKm, scale) }} />}
        </span>
        {row.past && row.doneKm !== null && <span className="ledger-run small muted num"> {row.doneKm} run</span>}
      </td>
      <td>
        <span className="ledger-chips">
          {row.keySessions.map((session) => (
            <button
              key={session.id}
              type="button"
              className={['rep-chip', slotType(session.id) === 'long' || session.type === 'long' ? 'long' : '', isActive(session.id) ? 'active' : '']
                .filter(Boolean)
                .join(' ')}
              title={chipTitle(session.title, session.chosen === true)}
              aria-pressed={isActive(session.id)}
              onClick={(event) => {
                event.stopPropagation();
                onSelect(row.weekStart, session.id);
              }}
            >
              {shortSessionTitle(session.title)}
              {session.chosen && ' •'}
            </button>
          ))}
        </span>
      </td>
      <td>
        {ledgerTags(row, flag).map((tag) => (
          <span key={tag.text} className={tag.warn ? 'ledger-tag warn' : 'ledger-tag'} title={tag.title}>
            {tag.text}
          </span>
        ))}
      </td>
    </tr>
  );
}
