import { evidenceLevelLabels, evidenceLevelNotes, type EvidenceLevel } from './areas';
import { LevelBadge } from './LevelBadge';
import { evidenceLevelOrder } from './order';

export interface MethodsIntroProps {
  query: string;
  onQuery: (query: string) => void;
  level: EvidenceLevel | null;
  onLevel: (level: EvidenceLevel | null) => void;
  total: number;
  counts: Record<EvidenceLevel, number>;
}

/** The Methods view's head: what the cards are, the level legend, the search box and the level filter. */
export function MethodsIntro({ query, onQuery, level, onLevel, total, counts }: MethodsIntroProps) {
  return (
    <section className="card methods-intro">
      <h2>How Paceloom calculates</h2>
      <p className="muted">
        Every number, prediction and check in Paceloom has a method card: what it is, how it's computed, its limits
        and its sources. Click a dotted-underlined number anywhere in the app to open its card, or browse them all
        here. Sources were checked against their DOI records or the original pages; links open in your browser.
      </p>
      <ul className="level-legend">
        {evidenceLevelOrder.map((l) => (
          <li key={l}>
            <LevelBadge level={l} /> <span className="muted small">{evidenceLevelNotes[l]}</span>
          </li>
        ))}
      </ul>
      <div className="row methods-filters">
        <input
          type="search"
          aria-label="Search methods"
          placeholder="Search methods and sources (taper, HRV, decoupling…)"
          value={query}
          onChange={(event) => onQuery(event.target.value)}
        />
        <div className="row" role="group" aria-label="Evidence level">
          <button type="button" className={level === null ? 'seg active' : 'seg'} aria-pressed={level === null} onClick={() => onLevel(null)}>
            All {total}
          </button>
          {evidenceLevelOrder.map((l) => (
            <button
              key={l}
              type="button"
              className={level === l ? 'seg active' : 'seg'}
              aria-pressed={level === l}
              title={evidenceLevelNotes[l]}
              // Choosing the active level again shows every card.
              onClick={() => onLevel(level === l ? null : l)}
            >
              {l === 'def' ? 'Definitions' : `${l} · ${evidenceLevelLabels[l]}`} {counts[l]}
            </button>
          ))}
        </div>
      </div>
    </section>
  );
}
