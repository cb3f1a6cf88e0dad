import { phaseBands } from '../shared/phases';

export type Zoom = 1 | 3 | 5;

export const zoomChoices: readonly Zoom[] = [1, 3, 5];

export interface MacroToolRowProps {
  zoom: Zoom;
  onZoom: (zoom: Zoom) => void;
  libraryOpen: boolean;
  onToggleLibrary: () => void;
  shareOpen: boolean;
  onToggleShare: () => void;
  tableShown: boolean;
  onToggleTable: () => void;
}

/** Zoom, the phase legend and the buttons that open the library, the share card and the table. */
export function MacroToolRow(props: MacroToolRowProps) {
  return (
    <div className="macro-tools">
      <div className="seg-group" role="group" aria-label="Zoom">
        {zoomChoices.map((years) => (
          <button
            key={years}
            type="button"
            className={props.zoom === years ? 'seg active' : 'seg'}
            aria-pressed={props.zoom === years}
            onClick={() => props.onZoom(years)}
          >
            {years} year{years > 1 ? 's' : ''}
          </button>
        ))}
      </div>
      <ul className="macro-legend">
        {phaseBands.map((band) => (
          <li key={band.id}>
            <span className="key-swatch" style={{ background: band.color }} />
            {band.label}
          </li>
        ))}
        <li>
          <span className="key-swatch key-actual" />
          Actual
        </li>
      </ul>
      <span className="macro-spacer" />
      <button
        type="button"
        className={props.libraryOpen ? 'active' : undefined}
        aria-pressed={props.libraryOpen}
        title="Build a plan for a race from the library"
        onClick={props.onToggleLibrary}
      >
        Plan library
      </button>
      <button
        type="button"
        className={props.shareOpen ? 'active' : undefined}
        aria-pressed={props.shareOpen}
        title="Send a plan to an athlete, or open a plan file you received"
        onClick={props.onToggleShare}
      >
        Share
      </button>
      <button type="button" onClick={props.onToggleTable}>
        {props.tableShown ? 'Hide table' : 'Show table'}
      </button>
    </div>
  );
}
